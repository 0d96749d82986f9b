#pragma once

#include <string>

// The standard float-to-text conversions behind FloatToStrSep and the number forms. They never
// consult a locale: the separator is always passed in.

// The decimal digits of a value rounded to a number of significant digits.
struct TSciDigits {
  bool negative;
  std::string digits;  // exactly the requested count of digits, the first one nonzero unless 0
  int exponent;        // decimal exponent of the first digit
};

// precision: 1..18 significant digits. Only for finite values.
TSciDigits ScientificDigits(double x, int precision);

// "NAN", "INF" or "-INF"; empty for a finite value.
std::string NonFiniteText(double x);

// x rounded to an integer, halves to even, written with all its digits ("0", never "-0").
std::string RoundedIntText(double x);

// Fixed-point text with `decimals` decimals and at most `precision` significant digits (padded
// with zeros); a value with more integer digits than `precision` falls back to the general
// scientific form.
std::string FixedText(double x, int precision, int decimals, char sep);

// d,dddE+xx: `precision` significant digits, the exponent with a sign and at least
// `exponent_digits` digits.
std::string ExponentText(double x, int precision, int exponent_digits, char sep);

// The shorter of fixed and scientific like %g: trailing zeros dropped, the exponent written
// without "+" and with at least `exponent_digits` digits.
std::string GeneralText(double x, int precision, int exponent_digits, char sep);

// Drops trailing zeros of the fraction and then a trailing separator; an exponent part
// ("E...") is kept.
void TrimFraction(std::string& text, char sep);
