/*
 * Moves the program settings between TProgramSettings and an INI file, and chooses the folder and
 * file they live in. At startup ReadSettingsFile supplies the INI content that ReadProgramSettings
 * interprets; SaveSettingsFile merges the settings back into the per-user file. The key names in
 * the read and write functions must match, or a setting is lost between runs.
 */
#include "app/presentation/program_settings.h"

#include <filesystem>
#include <string_view>

#include "core/base/file_io.h"
#include "core/base/file_utils.h"
#include "core/base/program_info.h"
#include "core/io/ini_values.h"

namespace {

constexpr std::string_view kConfig = "Config";
constexpr std::string_view kForm = "Form";
constexpr std::string_view kPrinter = "Printer";
constexpr std::string_view kDiagram = "Diagram";

// A missing or unreadable file gives an empty INI, from which ReadProgramSettings yields the
// defaults.
TIniFile ReadIfPresent(const std::string& name) {
  std::string bytes;
  if (ReadFileBytes(name, bytes) != TReadStatus::Ok) return {};
  return TIniFile::FromBytes(bytes);
}

}  // namespace

TProgramSettings ReadProgramSettings(const TIniFile& ini, const std::string& documents) {
  TProgramSettings s;
  s.DataPath = ini.ReadString(kConfig, "WorkDir", documents);
  s.SchName = ini.ReadString(kConfig, "Last", "");
  const TFormPos def;
  s.FormPos = {IniReadInteger(ini, kForm, "Left", def.Left),
               IniReadInteger(ini, kForm, "Top", def.Top),
               IniReadInteger(ini, kForm, "Width", def.Width),
               IniReadInteger(ini, kForm, "Height", def.Height)};
  // Asks for the raw text because IniReadInteger would hide a missing key behind its default. Left
  // and Top do not count.
  s.FormStored = !ini.ReadString(kForm, "Width", "").empty() &&
                 !ini.ReadString(kForm, "Height", "").empty();
  const int32_t state = IniReadInteger(ini, kForm, "State", 0);
  // Checked before the cast, so a stored 3 leaves State at wsNormal.
  if (state >= 0 && state <= 2) s.State = static_cast<TWindowState>(state);
  s.PrtName = ini.ReadString(kPrinter, "Name", "");
  s.Legend = IniReadFlag(ini, kDiagram, "Legend", false);
  s.AutoCalc = IniReadFlag(ini, kDiagram, "AutoCalc", false);
  s.Band = IniReadFlag(ini, kDiagram, "Band", false);
  return s;
}

// FormStored has no key of its own: writing Width and Height is what makes it true at the next
// read.
void WriteProgramSettings(TIniFile& ini, const TProgramSettings& s) {
  ini.WriteString(kConfig, "WorkDir", s.DataPath);
  ini.WriteString(kConfig, "Last", s.SchName);
  IniWriteInteger(ini, kForm, "Left", s.FormPos.Left);
  IniWriteInteger(ini, kForm, "Top", s.FormPos.Top);
  IniWriteInteger(ini, kForm, "Width", s.FormPos.Width);
  IniWriteInteger(ini, kForm, "Height", s.FormPos.Height);
  IniWriteInteger(ini, kForm, "State", static_cast<int32_t>(s.State));
  ini.WriteString(kPrinter, "Name", s.PrtName);
  IniWriteFlag(ini, kDiagram, "Legend", s.Legend);
  IniWriteFlag(ini, kDiagram, "AutoCalc", s.AutoCalc);
  IniWriteFlag(ini, kDiagram, "Band", s.Band);
}

std::string MakeSettingsFolder(const std::string& appData, const std::string& documents) {
  if (appData.empty()) return documents;
  const std::string folder = SetTrailingDelimiter(appData) + kSettingsFolderName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The return value of create_directories is no use here, since it is also false for a folder
  // that already exists.
  return !ec && std::filesystem::is_directory(folder, ec) ? folder : documents;
}

TIniFile ReadSettingsFile(const std::string& ininame, const std::string& prgPath) {
  std::error_code ec;
  // Once the per-user file exists it alone counts, even if reading it fails.
  if (std::filesystem::exists(ininame, ec)) return ReadIfPresent(ininame);
  const std::string name = std::filesystem::path(ininame).filename().string();
  return ReadIfPresent(SetTrailingDelimiter(prgPath) + name);
}

bool SaveSettingsFile(const std::string& ininame, const TProgramSettings& settings) {
  // Starts from the file's present content so that sections not written here, such as the recent
  // files, survive.
  TIniFile ini = ReadIfPresent(ininame);
  WriteProgramSettings(ini, settings);
  try {
    WriteFileAtomic(ininame, ini.ToBytes());
    return true;
  } catch (const EWriteError&) {
    return false;
  }
}
