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

TPrefixChoice SelectPrefix(double x);
TDigitText FloatToDigits(int n, char sep, double x);
std::string FloatToEngStr(int n, char sep, double x);
std::string FloatToPrefixStr(int n, const std::string& infix, char sep, double x);
std::string ValueToStr(double x, int s);
bool StrToValue(const std::string& text, double& value);
bool PrefixStrToFloat(const std::string& text, char sep, double& value);
std::string FloatToSigStr(int a, char sep, double x);
std::string FloatToStrSep(TFloatFormat format, int precision, int digits, char sep, double x);
std::string IntToZeroStr(int w, int64_t i);
std::string GroupDigits(const std::string& text, char g);
int64_t ReadNextInt(std::string& text, char sepchar, bool& error, int64_t def);
std::string RemoveSpaces(const std::string& text);

// The standard text-to-float conversion with the given separator (sign, digits, one separator,
// an exponent); false for anything else or a value beyond the range of a double.
bool TextToFloat(const std::string& text, char sep, double& value);

double FloorVal(double x);
double SignTransfer(double m, double s);
double ModTol(double x, double y);
double Log10(double x);
double PowerVal(double b, double e);
