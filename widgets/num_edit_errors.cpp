/*
 * Composes the complete texts of two number-input exceptions before handing them to
 * std::runtime_error, so what() returns the finished message.
 */
#include "widgets/num_edit_errors.h"

#include "core/base/messages.h"
#include "widgets/widget_messages.h"

namespace {

std::string RangeMessage(double Min, double Max, TNumFloatFormat FloatFormat, int Digits,
                         int Decimal) {
  return std::string(msg::kRangeError) + " (" + FloatFormatText(FloatFormat, Digits, Decimal, Min) +
         " .. " + FloatFormatText(FloatFormat, Digits, Decimal, Max) + ")";
}

}  // namespace

EConvertError::EConvertError(const std::string& text)
    : std::runtime_error(msg::Format(msg::kNotAFloat, text)) {}

// The base class needs its text at construction, so a free function builds it before any part of
// this object exists.
EUserFloatRangeError::EUserFloatRangeError(double Min, double Max, TNumFloatFormat FloatFormat,
                                           int Digits, int Decimal)
    : std::runtime_error(RangeMessage(Min, Max, FloatFormat, Digits, Decimal)) {}
