#pragma once

#include <string>
#include <string_view>

// Numbers as SPICE writes them: "." as decimal point, an optional exponent, then a scale suffix
// (f p n u µ m k meg g t, and mil) and unit letters that SPICE ignores ("4.7kOhm", "100nF").

// Reads a whole token. The value is the double nearest to the decimal number the text means,
// so "4.7n" gives exactly what "4.7e-9" gives. False for anything that is not a number followed
// by letters only, and for a value beyond the range of a double. The form resistors are marked
// with, the suffix in place of the point ("4k7", "2n2"), is read too: to SPICE it is no number.
bool ReadSpiceNumber(std::string_view text, double& value);

// Whether the number's scale suffix is an upper-case "M" alone: milli to SPICE, meant as mega by
// whoever writes it so ("2.2M").
bool HasUpperM(std::string_view text);

// The shortest text that reads back as the same double, with a scale suffix where one fits
// ("1k", "4.7n", "10MEG", "0"); beyond femto and tera the exponent form ("1.5e-18").
std::string SpiceNumberText(double value);
