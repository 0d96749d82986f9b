#include "core/io/spice_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "core/base/text_scan.h"

namespace {

struct TSuffix {
  const char* text;
  int exponent;
};

// As the reader matches them, in lower case: "meg" before "m"; the micro sign and the Greek mu.
// "mil" is a length, 25.4 µm, matched before them all.
constexpr TSuffix kReadSuffixes[] = {{"meg", 6},  {"t", 12},        {"g", 9},         {"k", 3},
                                     {"m", -3},   {"u", -6},        {"n", -9},        {"p", -12},
                                     {"f", -15},  {"\xC2\xB5", -6}, {"\xCE\xBC", -6}};
constexpr double kMil = 25.4E-6;

// As the writer puts them, indexed by (exponent + 15) / 3.
constexpr const char* kWrittenSuffixes[] = {"f", "p", "n", "u", "m", "", "k", "MEG", "G", "T"};
constexpr int kLowestSuffix = -15;
constexpr int kHighestSuffix = 12;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Unit letters: ASCII letters and the bytes of non-ASCII characters such as Ω.
bool OnlyUnitLetters(std::string_view text) {
  for (const char c : text) {
    if (!IsAsciiLetter(c) && static_cast<unsigned char>(c) < 0x80) {
      return false;
    }
  }
  return true;
}

// The scale suffix at the start of the letters: its exponent, or 0 for plain unit letters.
// mil: the suffix is "mil".
int SuffixExponent(std::string_view letters, bool& mil) {
  mil = StartsWithNoCase(letters, "mil");
  if (mil) return 0;
  for (const TSuffix& s : kReadSuffixes) {
    if (StartsWithNoCase(letters, s.text)) return s.exponent;
  }
  return 0;
}

std::size_t DigitsAt(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - from;
}

// A number in the form resistors are marked with, the suffix in place of the point ("4k7",
// "2n2"), as the decimal form it stands for ("4.7k"); none for any other text.
std::optional<std::string> MarkingAsDecimal(std::string_view text) {
  const std::size_t whole = DigitsAt(text, 0);
  if (whole == 0 || StartsWithNoCase(text.substr(whole), "mil")) return std::nullopt;
  for (const TSuffix& s : kReadSuffixes) {
    const std::size_t suffixEnd = whole + std::string_view(s.text).size();
    if (!StartsWithNoCase(text.substr(whole), s.text)) continue;
    const std::size_t fraction = DigitsAt(text, suffixEnd);
    if (fraction == 0) return std::nullopt;
    return std::string(text.substr(0, whole)) + "." +
           std::string(text.substr(suffixEnd, fraction)) +
           std::string(text.substr(whole, suffixEnd - whole)) +
           std::string(text.substr(suffixEnd + fraction));
  }
  return std::nullopt;
}

// The power of ten of the mantissa's first significant digit (2 for "123.4", -3 for ".001").
int LeadingPower(std::string_view mantissa) {
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0;
  return first < point ? static_cast<int>(point - first) - 1
                       : -static_cast<int>(first - point);
}

// The mantissa's digits and point at the start of the text; its length, 0 when it holds no digit.
std::size_t MantissaLength(std::string_view text) {
  std::size_t i = 0;
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) digits = (++i, true);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits = (++i, true);
  }
  return digits ? i : 0;
}

// The exponent part ("e-9") at the start of the text; its length, 0 when there is none (an "e"
// without digits is a unit letter).
std::size_t ExponentLength(std::string_view text, int& exponent) {
  if (text.empty() || (text[0] != 'e' && text[0] != 'E')) return 0;
  std::size_t i = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digitsAt = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digitsAt) return 0;
  // Beyond any double either way; the clamp keeps the sum with the suffix from overflowing.
  const long value = std::strtol(std::string(text.substr(1, i - 1)).c_str(), nullptr, 10);
  exponent = static_cast<int>(std::clamp(value, -9999L, 9999L));
  return i;
}

}  // namespace

bool ReadSpiceNumber(std::string_view text, double& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::optional<std::string> marking = MarkingAsDecimal(text);
  if (marking) text = *marking;
  const std::size_t mantissa = MantissaLength(text);
  if (mantissa == 0) return false;
  int exponent = 0;
  const std::size_t exponentLength = ExponentLength(text.substr(mantissa), exponent);
  const std::string_view letters = text.substr(mantissa + exponentLength);
  if (!OnlyUnitLetters(letters)) return false;
  bool mil = false;
  exponent += SuffixExponent(letters, mil);
  // The decimal number as one text, so that the conversion rounds once.
  const std::string decimal = std::string(text.substr(0, mantissa)) + "e" + std::to_string(exponent);
  double result = 0;
  const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
  if (error == std::errc::result_out_of_range) {
    // Many digits before the point make a large number with a small exponent.
    if (LeadingPower(text.substr(0, mantissa)) + exponent > 0) return false;
    result = 0;  // too small for a double
  } else if (error != std::errc() || end != decimal.data() + decimal.size()) {
    return false;
  }
  if (mil) result *= kMil;
  value = negative ? -result : result;
  return true;
}

bool HasUpperM(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const std::optional<std::string> marking = MarkingAsDecimal(text);
  if (marking) text = *marking;
  const std::size_t mantissa = MantissaLength(text);
  int exponent = 0;
  const std::string_view letters = text.substr(mantissa + ExponentLength(text.substr(mantissa), exponent));
  return !letters.empty() && letters[0] == 'M' && !StartsWithNoCase(letters, "meg") &&
         !StartsWithNoCase(letters, "mil");
}

std::string SpiceNumberText(double value) {
  std::array<char, 40> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::scientific).ptr;
  const std::string text(buffer.data(), end);
  if (!std::isfinite(value) || value == 0) return value == 0 ? "0" : text;
  // "-4.7e-09": sign, digits without the point, exponent of the first digit.
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  if (digits.size() > 1) digits.erase(1, 1);
  const int exponent = std::stoi(text.substr(e + 1));
  const int engineering = static_cast<int>(std::floor(exponent / 3.0)) * 3;
  if (engineering < kLowestSuffix || engineering > kHighestSuffix) return text;
  // Moves the point by 0 to 2 places; the digits stay those of the shortest form.
  const std::size_t whole = static_cast<std::size_t>(exponent - engineering) + 1;
  if (digits.size() < whole) digits.append(whole - digits.size(), '0');
  std::string shown = digits.substr(0, whole);
  if (digits.size() > whole) shown += "." + digits.substr(whole);
  return (negative ? "-" : "") + shown + kWrittenSuffixes[(engineering - kLowestSuffix) / 3];
}
