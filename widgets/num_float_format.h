#pragma once

#include <string>

// Display formats of a float edit: the standard conversions (shortest general form, scientific,
// fixed-point, fixed-point with thousands separators, currency), the engineering form with an
// exponent that is a multiple of three, and the form with an SI prefix letter.
enum class TNumFloatFormat {
  ffGeneral,
  ffExponent,
  ffFixed,
  ffNumber,
  ffCurrency,
  ffNormalized,
  ffPrefix
};

// The thousands separator that goes with the number settings' decimal separator.
char GroupSeparator();

// x as the format writes it with the number settings' decimal separator: digits is the
// precision (significant digits), decimal the digits after the separator of the standard
// formats (the least exponent digits of the general and the scientific form).
std::string FloatFormatText(TNumFloatFormat format, int digits, int decimal, double x);

// The text a float edit shows: FloatFormatText with its digits grouped in threes around the
// decimal separator by thSeparator ('\0': no grouping). The number and currency formats keep
// their own thousands separators instead.
std::string FloatEditText(TNumFloatFormat format, int digits, int decimal, char thSeparator,
                          double x);

// An edit's text without the group separators and the currency sign that FloatEditText adds,
// so that the edit reads back what it shows.
std::string WithoutGrouping(const std::string& text, TNumFloatFormat format, char thSeparator);
