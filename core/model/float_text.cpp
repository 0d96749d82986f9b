/*
 * Turns doubles into decimal text with a separator chosen by the caller. The forms return
 * NonFiniteText for NaN and infinities first, then build their digits with '.' through ToChars or
 * ScientificDigits, and Finish swaps in the separator as the last step. FixedText falls back to
 * GeneralText when the integer part needs more digits than the precision allows. FloatToStrSep and
 * FloatToSigStr resolve a separator of '\0' to the number settings' one; the other functions use
 * theirs as given.
 */
#include "core/model/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"

namespace {

constexpr int kMaxPrecision = 18;
constexpr int kMaxDecimals = 18;
constexpr int kMaxExponentDigits = 4;

// '.' as separator; big enough for every double in fixed form with 18 decimals.
std::string ToChars(double x, std::chars_format format, int precision) {
  // The largest double has 309 integer digits; with sign, point and 18 decimals that is 329
  // characters. GeneralText can ask for 21 decimals (precision 18, exponent -4), but then the
  // integer part is a single 0.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  return std::string(buffer, result.ptr);
}

// Swaps in the separator and drops the sign of a text that shows zero.
std::string Finish(std::string text, char sep) {
  std::replace(text.begin(), text.end(), '.', sep);
  // A small negative value can round to zero: -0.001 with two decimals gives "-0.00", which has no
  // digit from 1 to 9 and so loses its sign.
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

// min_digits pads with zeros only: exponent 3 gives E+03 for 2 and E+3 for 0 or 1. A negative
// exponent shows its sign whatever with_plus says.
std::string ExponentPart(int exponent, bool with_plus, int min_digits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < min_digits)
    digits.insert(0, min_digits - digits.size(), '0');
  if (exponent < 0) return "E-" + digits;
  return (with_plus ? "E+" : "E") + digits;
}

std::string Mantissa(const TSciDigits& s, char sep) {
  std::string text = s.negative ? "-" : "";
  text += s.digits[0];
  if (s.digits.size() > 1) text += sep + s.digits.substr(1);
  return text;
}

}  // namespace

// The digits come from the library's scientific form, whose precision counts only the digits after
// the point, hence the - 1. For 0.00456 and precision 2 the text is "4.6e-03", giving digits "46"
// and exponent -3.
TSciDigits ScientificDigits(double x, int precision) {
  const std::string text =
      ToChars(x, std::chars_format::scientific, std::clamp(precision, 1, kMaxPrecision) - 1);
  TSciDigits s{text[0] == '-', "", 0};
  const size_t e = text.find('e');
  for (size_t i = s.negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') s.digits += text[i];
  }
  // from_chars reads a leading '-' but rejects '+', so the plus has to be stepped over.
  size_t exponent_start = e + 1;
  if (text[exponent_start] == '+') ++exponent_start;
  std::from_chars(text.data() + exponent_start, text.data() + text.size(), s.exponent);
  return s;
}

std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  return "";
}

std::string RoundedIntText(double x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  return Finish(ToChars(std::nearbyint(x), std::chars_format::fixed, 0), '.');
}

std::string FixedText(double x, int precision, int decimals, char sep) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  precision = std::clamp(precision, 1, kMaxPrecision);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // The exponent is taken after rounding, so a carry counts: 999.96 at precision 4 becomes
  // 1.000e+03 and has four integer digits, not three.
  const int integer_digits = ScientificDigits(x, precision).exponent + 1;
  if (integer_digits > precision) return GeneralText(x, precision, 0, sep);
  // Digits beyond the precision are shown as zeros, as the usual fixed conversion does.
  const int shown = std::min(decimals, precision - integer_digits);
  // For 123.456 with precision 4 and 3 decimals, only one decimal is within the precision: "123.5"
  // is then padded to "123.500".
  std::string text = ToChars(x, std::chars_format::fixed, shown);
  if (decimals > shown) {
    // With no decimals the conversion writes no point, so it must be added before the padding
    // zeros.
    if (shown == 0) text += '.';
    text.append(decimals - shown, '0');
  }
  return Finish(text, sep);
}

std::string ExponentText(double x, int precision, int exponent_digits, char sep) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  const TSciDigits s = ScientificDigits(x, precision);
  const int min_digits = std::clamp(exponent_digits, 0, kMaxExponentDigits);
  return Finish(Mantissa(s, '.') + ExponentPart(s.exponent, true, min_digits), sep);
}

std::string GeneralText(double x, int precision, int exponent_digits, char sep) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  precision = std::clamp(precision, 1, kMaxPrecision);
  const TSciDigits s = ScientificDigits(x, precision);
  std::string text;
  // The rounded exponent decides here too: 999999.9 at precision 6 rounds to 1.00000e+06, so it is
  // written as 1E6 and not as a seven-digit number.
  if (x != 0 && (s.exponent < -4 || s.exponent >= precision)) {
    const int min_digits = std::clamp(exponent_digits, 0, kMaxExponentDigits);
    text = Mantissa(s, '.') + ExponentPart(s.exponent, false, min_digits);
  } else {
    // This many decimals keep exactly the requested significant digits: 0.00456 at precision 3 has
    // exponent -3 and gets 5 decimals.
    text = ToChars(x, std::chars_format::fixed, std::max(precision - 1 - s.exponent, 0));
  }
  // Must run before Finish, while the separator is still '.'.
  TrimFraction(text, '.');
  return Finish(text, sep);
}

// Works backwards from the exponent or the end of the text: "1.500E3" becomes "1.5E3" and "2.000"
// becomes "2". Without a separator nothing is removed, so the zeros of "100" stay.
void TrimFraction(std::string& text, char sep) {
  const size_t exponent = std::min(text.find('E'), text.size());
  const size_t separator = text.rfind(sep, exponent);
  if (separator == std::string::npos) return;
  size_t end = exponent;
  while (end > separator + 1 && text[end - 1] == '0') --end;
  if (end == separator + 1) end = separator;
  text.erase(end, exponent - end);
}

// digits means decimals for Fixed, but the least number of exponent digits for Exponent and
// General.
std::string FloatToStrSep(TFloatFormat format, int precision, int digits, char sep, double x) {
  sep = EffectiveSeparator(sep);
  switch (format) {
    case TFloatFormat::Exponent:
      return ExponentText(x, precision, digits, sep);
    case TFloatFormat::Fixed:
      return FixedText(x, precision, digits, sep);
    case TFloatFormat::General:
      break;
  }
  return GeneralText(x, precision, digits, sep);
}

std::string FloatToSigStr(int a, char sep, double x) {
  sep = EffectiveSeparator(sep);
  if (a == 1) return RoundedIntText(x);
  if (a == 0) return GeneralText(x, 1, 0, sep);
  if (!std::isfinite(x)) return NonFiniteText(x);
  // Only the last two decimal digits of a count from here on, so 104 acts like 4.
  a %= 100;
  // k is the number of integer digits: 4 for 1234, 0 for 0.5, -1 for 0.05. Zero counts as one
  // digit because its logarithm does not exist.
  const int k = x == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
  // Stays negative only for a value too small to show in a decimals, which selects the exponent
  // form below. With a = 3, 12.345 has k = 2 and gives 12.3; 0.05 gives 0.050; 0.0005 has k = -3
  // and gives 5.00E-4.
  int decimals = k;
  int precision = a;
  if (k > 0) {
    decimals = a > k ? a - k : 0;
  } else if (k + a > 0) {
    decimals = a;
    precision = a + 1;
  }
  if (decimals >= 0) return FixedText(x, precision, decimals, sep);
  return ExponentText(x, a, 1, sep);
}
