// Small text helpers: zero-padded integers, digit grouping, blank removal.
#include "core/model/number_utils.h"

#include <algorithm>

#include "core/base/text_scan.h"
#include "core/model/number_settings.h"

namespace {

// g before every group of three that has more digits in front of it.
std::string GroupInteger(const std::string& digits, char g) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    text += digits[i];
    // Counting the digits still to come aligns the groups to the right: 1234567 becomes 1.234.567
    // with g = '.'.
    const size_t behind = digits.size() - i - 1;
    if (behind > 0 && behind % 3 == 0) text += g;
  }
  return text;
}

// g after every third digit that has more digits behind it.
std::string GroupFraction(const std::string& digits, char g) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    text += digits[i];
    // Fraction groups start at the separator instead, so 12345 becomes 123.45; the last digit
    // never gets a g behind it.
    if ((i + 1) % 3 == 0 && i + 1 < digits.size()) text += g;
  }
  return text;
}

}  // namespace

std::string IntToZeroStr(int w, int64_t i) {
  // Negated as unsigned because the smallest int64_t has no positive counterpart. w counts digits
  // only; the sign comes on top.
  const uint64_t magnitude = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < w) digits.insert(0, w - digits.size(), '0');
  return i < 0 ? "-" + digits : digits;
}

std::string GroupDigits(const std::string& text, char g) {
  std::string t(TrimBlanks(text));
  if (t.empty() || g == '\0') return t;
  const bool negative = t[0] == '-';
  if (negative) t.erase(0, 1);
  const size_t separator = t.find(DecimalSeparator());
  const bool has_separator = separator != std::string::npos;
  // Finds where the number ends, so that a prefix letter or exponent behind it is not grouped:
  // with g = '.', "1234,5678k" becomes "1.234,567.8k".
  const auto fraction_end_it = std::find_if(t.begin() + (has_separator ? separator + 1 : 0),
                                            t.end(), [](char ch) { return !IsDigit(ch); });
  const size_t fraction_end = fraction_end_it - t.begin();
  // d is the end of the integer part: the separator, or without one the first non-digit, so
  // "12345E3" becomes "12.345E3".
  const size_t d = has_separator ? separator : fraction_end;
  std::string result = negative ? "-" : "";
  result += GroupInteger(t.substr(0, d), g);
  if (has_separator) {
    result += t[d];
    result += GroupFraction(t.substr(d + 1, fraction_end - d - 1), g);
  }
  return result + t.substr(fraction_end);
}

std::string RemoveSpaces(const std::string& text) {
  std::string result = text;
  result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
  return result;
}
