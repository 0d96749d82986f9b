/*
 * Gives each arithmetic fault its German text, which the exception carries as what().
 */
#include "core/base/float_error.h"

#include "core/base/messages.h"

namespace {
const char* FaultText(TFloatFault fault) {
  switch (fault) {
    case TFloatFault::ZeroDivide: return msg::kZeroDivide;
    case TFloatFault::InvalidOp: return msg::kInvalidOp;
    case TFloatFault::Overflow: return msg::kOverflow;
  }
  // Reached for a value outside the enumerators, as a cast can produce.
  return msg::kInvalidOp;
}
}  // namespace

EFloatError::EFloatError(TFloatFault fault) : std::runtime_error(FaultText(fault)), fault_(fault) {}
