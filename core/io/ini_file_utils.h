#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/io/ini_file.h"

// The file's content; empty when it is missing or cannot be read.
TIniFile ReadIniFile(const std::string& file);

// Applies the change to the file's content, updating it in place, and replaces the file
// atomically; false when it cannot be read or written.
bool UpdateIni(const std::string& file, const std::function<void(TIniFile&)>& change);

// Writing single keys of a named INI file. Each call updates the file in place and replaces it
// atomically; each gives false when the file cannot be written.
bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& text);
bool WriteIniInteger(const std::string& file, const std::string& section, const std::string& key,
                     int32_t value);
bool WriteIniBool(const std::string& file, const std::string& section, const std::string& key,
                  bool value);
// Removes the section with all its keys.
bool EraseIniSection(const std::string& file, const std::string& section);
// Every write above reaches the disk at once, so nothing is pending; true when the file exists.
bool FlushIni(const std::string& file);
