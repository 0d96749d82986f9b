#pragma once

#include <stdexcept>
#include <string>

#include "widgets/num_float_format.h"

// A text that is no number: "'<text>' ist kein gültiger Gleitkommawert".
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& text);
};

// A range edit left with a value outside its range:
// "Fehler bei Bereichsprüfung (<Min> .. <Max>)", the bounds in the edit's format.
class EUserFloatRangeError : public std::runtime_error {
 public:
  EUserFloatRangeError(double Min, double Max, TNumFloatFormat FloatFormat, int Digits,
                       int Decimal);
};
