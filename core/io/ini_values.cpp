/*
 * Converts between the text of INI keys and integers, flags and numbers. The readers ending in
 * "As" fetch the text and tell a missing key from a bad value; the plain readers call them and
 * turn both failures into the caller's default. A result is stored only on success, so a failed
 * read leaves the caller's variable as it was.
 */
#include "core/io/ini_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"

namespace {

bool ParseHex(std::string_view digits, int32_t& value) {
  // Nine digits are refused even when the first is 0. "FFFFFFFF" fills all 32 bits and gives -1.
  if (digits.empty() || digits.size() > 8) return false;
  uint32_t bits = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

}  // namespace

bool ParseIniInteger(std::string_view text, int32_t& value) {
  // A bare "0x" or a signed "-0x10" does not come in here; the decimal branch stops at the "x" and
  // refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2), value);
  }
  // std::from_chars takes a minus sign but no plus, so one plus is removed by hand. Without the
  // check that follows, "+-5" would then read as -5.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return false;
  int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

TIniRead IniReadIntegerAs(const TIniFile& ini, std::string_view section, std::string_view key,
                          int32_t& value) {
  std::string text;
  if (!ini.ReadString(section, key, text)) return TIniRead::Missing;
  return ParseIniInteger(text, value) ? TIniRead::Ok : TIniRead::Bad;
}

TIniRead IniReadNumberAs(const TIniFile& ini, std::string_view section, std::string_view key,
                         double& value) {
  std::string text;
  if (!ini.ReadString(section, key, text)) return TIniRead::Missing;
  const char sep = DecimalSeparator();
  // The settings' separator is tried first and so decides where both readings would accept the
  // text.
  const char other = sep == ',' ? '.' : ',';
  double number = 0;
  // The prefix reader takes blank text as 0; in a file it is no value at all.
  const bool read = TextToFloat(text, sep, number) || TextToFloat(text, other, number) ||
                    (!RemoveSpaces(text).empty() && (PrefixStrToFloat(text, sep, number) ||
                                                     PrefixStrToFloat(text, other, number)));
  if (!read || !std::isfinite(number)) return TIniRead::Bad;
  value = number;
  return TIniRead::Ok;
}

int32_t IniReadInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                       int32_t def) {
  int32_t value = def;
  return IniReadIntegerAs(ini, section, key, value) == TIniRead::Ok ? value : def;
}

bool IniReadFlag(const TIniFile& ini, std::string_view section, std::string_view key, bool def) {
  int32_t value = 0;
  // Any nonzero integer counts as true, "2" as well as the "1" that IniWriteFlag writes.
  return IniReadIntegerAs(ini, section, key, value) == TIniRead::Ok ? value != 0 : def;
}

double IniReadNumber(const TIniFile& ini, std::string_view section, std::string_view key,
                     double def) {
  double value = def;
  return IniReadNumberAs(ini, section, key, value) == TIniRead::Ok ? value : def;
}

void IniWriteInteger(TIniFile& ini, std::string_view section, std::string_view key,
                     int32_t value) {
  ini.WriteString(section, key, std::to_string(value));
}

void IniWriteFlag(TIniFile& ini, std::string_view section, std::string_view key, bool value) {
  ini.WriteString(section, key, value ? "1" : "0");
}

void IniWriteNumber(TIniFile& ini, std::string_view section, std::string_view key, double value) {
  // Rounded to five digits, a value near the end of the double range would lie beyond it, where
  // the reader refuses it.
  constexpr double kLargest = 1.7976e308;
  // The largest double, about 1.79769e308, would round up to 1.7977e308; the limit already has
  // five digits, so rounding leaves it in range.
  ini.WriteString(section, key, FloatToEngStr(5, '\0', std::clamp(value, -kLargest, kLargest)));
}
