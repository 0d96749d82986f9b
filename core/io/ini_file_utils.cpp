/*
 * Reads and changes INI files by whole-file round trips: the bytes are parsed into a TIniFile,
 * altered in memory and written back. The single-key writers and the section eraser each hand a
 * small lambda to UpdateIni, which does the reading, replacing and error handling for them.
 * Nothing is cached between calls, so ten keys written one by one cost ten reads and ten writes.
 */
#include "core/io/ini_file_utils.h"

#include "core/base/file_io.h"
#include "core/io/ini_file.h"
#include "core/io/ini_values.h"

TIniFile ReadIniFile(const std::string& file) {
  std::string bytes;
  if (ReadFileBytes(file, bytes) != TReadStatus::Ok) return {};
  return TIniFile::FromBytes(bytes);
}

bool UpdateIni(const std::string& file, const std::function<void(TIniFile&)>& change) {
  std::string bytes;
  // A missing file passes this test and is created by the write below. Going on after a failed
  // read would replace the existing content with just the changed keys.
  if (ReadFileBytes(file, bytes) == TReadStatus::Unreadable) return false;
  TIniFile ini = TIniFile::FromBytes(bytes);
  change(ini);
  try {
    WriteFileAtomic(file, ini.ToBytes());
  } catch (const EWriteError&) {
    return false;
  }
  return true;
}

bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& text) {
  return UpdateIni(file, [&](TIniFile& ini) { ini.WriteString(section, key, text); });
}

bool WriteIniInteger(const std::string& file, const std::string& section, const std::string& key,
                     int32_t value) {
  return UpdateIni(file, [&](TIniFile& ini) { IniWriteInteger(ini, section, key, value); });
}

bool WriteIniBool(const std::string& file, const std::string& section, const std::string& key,
                  bool value) {
  return UpdateIni(file, [&](TIniFile& ini) { IniWriteFlag(ini, section, key, value); });
}

bool EraseIniSection(const std::string& file, const std::string& section) {
  return UpdateIni(file, [&](TIniFile& ini) { ini.EraseSection(section); });
}

bool FlushIni(const std::string& file) {
  std::string bytes;
  return ReadFileBytes(file, bytes) == TReadStatus::Ok;
}
