#pragma once

#include <cstdint>
#include <string>

// Conversions between numbers and the texts an electronics engineer writes: decimal separator
// of the number settings, SI prefix letters and engineering exponents. Texts are UTF-8 (the
// micro sign is U+00B5). A separator argument of '\0' means the number settings' separator.

// Prefix positions 1..10; 6 is "no prefix".
constexpr int kNoPrefix = 6;

struct TPrefixChoice {
  int c;     // prefix position 1..10
  double v;  // the value scaled into the prefix's range
};

struct TDigitText {
  std::string text;  // digits of the scaled value, with sign
  int c;             // prefix position 1..10
};

enum class TFloatFormat { General, Exponent, Fixed };

// The prefix letter of position c (empty for kNoPrefix), UTF-8.
const std::string& PrefixLetter(int c);

// Prefix position of x (kNoPrefix for magnitudes below 1E-15 or above 1E15) and x scaled into it.
TPrefixChoice SelectPrefix(double x);
// n (held in 2..8) significant digits of the scaled value. Beyond the prefix range the text
// carries its own exponent, a multiple of three (25,000E15), so it never overflows.
TDigitText FloatToDigits(int n, char sep, double x);
// Engineering form: 4,7000E3 for n = 5; n = 0 drops trailing zeros; n = 1 rounds to an integer.
std::string FloatToEngStr(int n, char sep, double x);
// Prefix form: digits, infix, prefix letter (4,700 k with a blank infix and n = 4).
std::string FloatToPrefixStr(int n, const std::string& infix, char sep, double x);
// Value text of the dialogs with the number settings' separator: 4,700k (s = 3), 4,70k (s = 2).
std::string ValueToStr(double x, int s);
// Reads a value text; blank or empty text is 0. On failure the value is 0.
bool StrToValue(const std::string& text, double& value);
// StrToValue with a given separator. On failure the value is 0.
bool PrefixStrToFloat(const std::string& text, char sep, double& value);
// Fixed-point text with a significant digits (a = 1: an integer, a = 0: general, 1 digit).
std::string FloatToSigStr(int a, char sep, double x);
// The standard conversions: General like %g (digits = least exponent digits), Exponent like
// 1,235E+03 (digits = least exponent digits), Fixed with `digits` decimals, falling back to the
// general form when the value has more integer digits than `precision`. Precision is held in
// 1..18. A text that shows zero has no sign; NaN and infinities give "NAN", "INF", "-INF".
std::string FloatToStrSep(TFloatFormat format, int precision, int digits, char sep, double x);
// At least w digits, zero-padded behind the sign: IntToZeroStr(3, -5) is -005.
std::string IntToZeroStr(int w, int64_t i);
// Groups the digits around the number settings' decimal separator: -1.234.567,89 for g = '.'.
std::string GroupDigits(const std::string& text, char g);
// Reads the signed integer before the first sepchar and removes it and the sepchar from text.
// A bad element sets error (never clears it) and gives def.
int64_t ReadNextInt(std::string& text, char sepchar, bool& error, int64_t def);
// Removes every blank (U+0020); other white space stays.
std::string RemoveSpaces(const std::string& text);

// The standard text-to-float conversion with the given separator (sign, digits, one separator,
// an exponent); false for anything else (blanks and group separators included) or a value
// beyond the range of a double, and the value is then left as it was. A value too small for a
// double reads as 0.
bool TextToFloat(const std::string& text, char sep, double& value);

// The numeric helpers throw EFloatError where a floating-point trap would fire: Log10 and
// PowerVal of 0 (ZeroDivide) or of a negative value (InvalidOp), ModTol by 0, and overflow.
double FloorVal(double x);
// m with the sign of s; 0 for s = 0.
double SignTransfer(double m, double s);
// x - y * trunc(1.000001 * x / y): a quotient just below a whole number counts as that number.
double ModTol(double x, double y);
double Log10(double x);
// b to the power e, for b > 0.
double PowerVal(double b, double e);
