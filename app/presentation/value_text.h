#pragma once

#include <string>

// Numbers in the window's read-outs, with the number settings' separator and a real minus sign
// (U+2212), which reads better beside "=" than a hyphen.

// A fixed number of decimals: −3,010.
std::string FixedValueText(double x, int decimals);
// Four significant digits or more with a prefix letter, as the dialogs write values: −4,700n.
std::string PrefixValueText(double x, int s = 3);
// Every digit of a double for a spreadsheet, with the separator: 1591,54943091895.
std::string WholeValueText(double x);
