// Reading numbers from text: the strict float syntax, prefixed values and integer lists.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/base/text_scan.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "core/model/si_prefix.h"

namespace {

// Returns the index of the first non-digit at or after i, or the text's size. A result equal to i
// means there was no digit.
size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The pieces of [sign] digits [sep digits] [E [sign] digits], at least one mantissa digit.
struct TFloatSyntax {
  bool negative = false;
  // Views into the text given to SplitFloat, valid only as long as that text. Either one may be
  // empty, but not both in an accepted number.
  std::string_view integer, fraction;
  bool negative_exponent = false;
  std::string_view exponent;  // digits only
};

// Consumes the text from left to right and succeeds only if nothing is left over. On failure parts
// may already be partly filled, so it must not be used then.
bool SplitFloat(std::string_view text, char sep, TFloatSyntax& parts) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  size_t end = SkipDigits(text, i);
  parts.integer = text.substr(i, end - i);
  i = end;
  if (i < text.size() && text[i] == sep) {
    end = SkipDigits(text, ++i);
    parts.fraction = text.substr(i, end - i);
    i = end;
  }
  // One side of the separator is enough: "5," and ",5" pass, a lone separator or sign does not.
  if (parts.integer.empty() && parts.fraction.empty()) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      parts.negative_exponent = text[i++] == '-';
    }
    end = SkipDigits(text, i);
    // An E without digits behind it makes the whole text invalid.
    if (end == i) return false;
    parts.exponent = text.substr(i, end - i);
    i = end;
  }
  return i == text.size();
}

// Whether a number too far from 1 for a double lies below the range rather than above it:
// the decimal position of its first nonzero digit plus the exponent.
bool IsTinyMagnitude(const TFloatSyntax& parts) {
  // Expects a nonzero digit somewhere in the number. The order is the count of integer digits from
  // the first nonzero one, or minus the zeros that lead the fraction: 1E-400 gives 1 - 400 = -399,
  // so tiny; 1E400 gives 401, so too large.
  const size_t first_integer = parts.integer.find_first_not_of('0');
  long long order = first_integer != std::string_view::npos
                        ? static_cast<long long>(parts.integer.size() - first_integer)
                        : -static_cast<long long>(parts.fraction.find_first_not_of('0'));
  // Long exponents saturate: past a million the exponent decides alone.
  long long magnitude = 0;
  for (const char ch : parts.exponent) magnitude = std::min(magnitude * 10 + (ch - '0'), 1000000LL);
  order += parts.negative_exponent ? -magnitude : magnitude;
  return order <= 0;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Returns the position of the prefix letter that ends the text, or 0, which is no valid position.
// kNoPrefix is skipped because its empty letter would match every text.
int TrailingPrefix(std::string_view text) {
  for (int c = 1; c <= 10; ++c) {
    if (c != kNoPrefix && EndsWith(text, PrefixLetter(c))) return c;
  }
  return 0;
}

// The notation printed on parts and schematics: the prefix letter in place of the decimal
// separator, between digits (4k7 = 4,7k, 2n2, 1M5), with an optional sign.
bool ParseLetterAsSeparator(std::string_view text, double& value) {
  const size_t digits = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const size_t letterAt = SkipDigits(text, digits);
  // At least one digit must stand before the letter.
  if (letterAt == digits) return false;
  for (int c = 1; c <= 10; ++c) {
    const std::string& letter = PrefixLetter(c);
    if (c == kNoPrefix || text.substr(letterAt, letter.size()) != letter) continue;
    const std::string_view fraction = text.substr(letterAt + letter.size());
    // Nothing behind the letter, as in 4k, is the ordinary suffix form and is left to
    // ParsePrefixed.
    if (fraction.empty() || SkipDigits(fraction, 0) != fraction.size()) return false;
    double number = 0;
    // 4k7 is rebuilt as "4.7" and then scaled by k to 4700. The point is fixed here, so this
    // notation does not depend on the separator setting.
    const std::string plain = std::string(text.substr(0, letterAt)) + "." + std::string(fraction);
    if (!TextToFloat(plain, '.', number)) return false;
    value = RemovePrefix(number, c);
    return std::isfinite(value);
  }
  return false;
}

bool ParsePrefixed(const std::string& text, char sep, double& value) {
  std::string_view rest = TrimBlanks(text);
  // Set before any parsing so that every failure below leaves 0.
  value = 0;
  if (rest.empty()) return true;
  // A separate variable, because ParseLetterAsSeparator can store a non-finite number and still
  // return false; value has to stay 0 in that case.
  double infix = 0;
  if (ParseLetterAsSeparator(rest, infix)) {
    value = infix;
    return true;
  }
  int c = kNoPrefix;
  if (!IsDigit(rest.back())) {
    c = TrailingPrefix(rest);
    if (c == 0) return false;
    // Removes the letter's length in bytes, since the micro sign takes two in UTF-8. The second
    // trim then allows blanks between number and letter, as in "4,7 k".
    rest.remove_suffix(PrefixLetter(c).size());
    rest = TrimBlanks(rest);
  }
  double number = 0;
  if (!TextToFloat(std::string(rest), sep, number)) return false;
  const double scaled = RemovePrefix(number, c);
  // A number that fits a double can still overflow once its prefix is applied.
  if (!std::isfinite(scaled)) return false;
  value = scaled;
  return true;
}

bool ParseInt64(std::string_view text, int64_t& value) {
  // from_chars takes a "-" but no "+".
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would pass, as from_chars accepts the remaining "-5".
    if (text.empty() || !IsDigit(text[0])) return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

// Checks the syntax first, then rebuilds the number with '.' and without plus signs, the form
// from_chars reads. value is written only on success.
bool TextToFloat(const std::string& text, char sep, double& value) {
  TFloatSyntax parts;
  if (!SplitFloat(text, EffectiveSeparator(sep), parts)) return false;
  std::string normal = parts.negative ? "-" : "";
  normal.append(parts.integer).append(".").append(parts.fraction);
  if (!parts.exponent.empty()) {
    normal.append(parts.negative_exponent ? "e-" : "e").append(parts.exponent);
  }
  double result = 0;
  const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), result);
  // from_chars reports the same error for too large and too small, so the text itself has to
  // decide: 1E-400 reads as 0, while 1E400 fails.
  if (r.ec == std::errc::result_out_of_range && IsTinyMagnitude(parts)) {
    result = parts.negative ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = result;
  return true;
}

bool StrToValue(const std::string& text, double& value) {
  return ParsePrefixed(text, DecimalSeparator(), value);
}

bool PrefixStrToFloat(const std::string& text, char sep, double& value) {
  return ParsePrefixed(text, EffectiveSeparator(sep), value);
}

// Meant to be called repeatedly on the same text, which gets shorter by one element each time. An
// empty element is bad, too.
int64_t ReadNextInt(std::string& text, char sepchar, bool& error, int64_t def) {
  // Only blanks in front are skipped; one between the number and the separator makes the element
  // bad.
  text.erase(0, text.find_first_not_of(' '));
  const size_t end = text.find(sepchar);
  int64_t result = def;
  if (!ParseInt64(std::string_view(text).substr(0, end), result)) {
    error = true;
    // Needed because ParseInt64 may already have stored the leading digits of a bad element such
    // as "12x".
    result = def;
  }
  // The last element has no separator and empties the text. A trailing separator leaves it empty
  // as well, so the two cases look alike to the caller.
  text.erase(0, end == std::string::npos ? end : end + 1);
  return result;
}
