#pragma once

#include <cstdint>
#include <string>

#include "core/io/ini_file.h"

// The program settings file: an INI-form file named after the program in a per-user folder,
// with the data folder, the last circuit, the window's place, the printer and whether pages carry
// a legend. (The recent-file list keeps its own section, "Files".)

// The section of the recent-file list.
inline constexpr const char* kFilesSection = "Files";

// The window's place: left and top of the window, width and height of its client area, pixels.
struct TFormPos {
  int32_t Left = 25;
  int32_t Top = 25;
  int32_t Width = 750;
  int32_t Height = 550;

  bool operator==(const TFormPos&) const = default;
};

enum class TWindowState : int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TProgramSettings {
  std::string DataPath;  // Config/WorkDir: the data folder
  std::string SchName;   // Config/Last: the circuit open at exit, empty for an unnamed one
  TFormPos FormPos;      // Form/Left, Top, Width, Height
  TWindowState State = TWindowState::wsNormal;  // Form/State
  std::string PrtName;                          // Printer/Name: empty for the default printer
  bool Legend = false;                          // Diagram/Legend
  bool AutoCalc = false;                        // Diagram/AutoCalc: calculate after each edit
  bool Band = false;                            // Diagram/Band: the tolerance band shown
  bool FormStored = false;  // the file held Form/Width and Height: a size the user left
};

// Missing keys, and a state outside 0..2, take their defaults; the data folder's is `documents`.
TProgramSettings ReadProgramSettings(const TIniFile& ini, const std::string& documents);
void WriteProgramSettings(TIniFile& ini, const TProgramSettings& settings);

// The per-user settings folder: "Morvatek" below the application-data folder, made with all
// missing parents. The documents folder when there is no application-data folder or the folder
// cannot be made.
std::string MakeSettingsFolder(const std::string& appData, const std::string& documents);

// The settings as the program starts with them: the per-user file if it exists, otherwise the
// file of the same name beside the program (a starting point for a new user), otherwise none.
TIniFile ReadSettingsFile(const std::string& ininame, const std::string& prgPath);

// Updates the per-user file in place (other sections stay) and replaces it atomically; false
// when it cannot be written.
bool SaveSettingsFile(const std::string& ininame, const TProgramSettings& settings);
