#pragma once

#include <cstdint>
#include <string_view>

#include "core/io/ini_file.h"

// The value forms of the INI files: integers (decimal, or hexadecimal with "0x"), flags
// ("1"/"0"), numbers in the engineering form and colours. A value that does not convert gives
// the default.

// How a key reads: missing, converted, or there but not convertible (the value then untouched).
enum class TIniRead { Missing, Ok, Bad };

// A whole signed 32-bit number; false for anything else. "0x" takes up to eight hexadecimal
// digits, read as the 32-bit pattern they give.
bool ParseIniInteger(std::string_view text, int32_t& value);

TIniRead IniReadIntegerAs(const TIniFile& ini, std::string_view section, std::string_view key,
                          int32_t& value);
// A finite number: the engineering form with either decimal separator, or the program's own
// number text with its prefix letters ("22n", "4k7", "1,5 M"). An empty value is no number.
TIniRead IniReadNumberAs(const TIniFile& ini, std::string_view section, std::string_view key,
                         double& value);

int32_t IniReadInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                       int32_t def);
bool IniReadFlag(const TIniFile& ini, std::string_view section, std::string_view key, bool def);
// Accepts the number settings' decimal separator and the other one of "," and ".", so that a file
// written under another locale keeps its values.
double IniReadNumber(const TIniFile& ini, std::string_view section, std::string_view key,
                     double def);

// Written as the signed 32-bit number the reader takes, so that any value survives a round trip.
void IniWriteInteger(TIniFile& ini, std::string_view section, std::string_view key,
                     int32_t value);
void IniWriteFlag(TIniFile& ini, std::string_view section, std::string_view key, bool value);
// Five significant digits in the engineering form, with the number settings' separator.
void IniWriteNumber(TIniFile& ini, std::string_view section, std::string_view key, double value);
