// Small numeric helpers of the plotting and scaling code. Faults a floating-point trap would
// report elsewhere are raised as EFloatError.
#include <cmath>

#include "core/base/float_error.h"
#include "core/model/number_utils.h"

namespace {

// ln of a value <= 0: ln 0 divides by zero, ln of a negative value is invalid.
void CheckLogArgument(double x) {
  if (x < 0) throw EFloatError(TFloatFault::InvalidOp);
  if (x == 0) throw EFloatError(TFloatFault::ZeroDivide);
}

}  // namespace

double FloorVal(double x) { return std::floor(x); }

double SignTransfer(double m, double s) {
  if (s > 0) return m;
  if (s < 0) return -m;
  return 0;
}

double ModTol(double x, double y) {
  if (y == 0) throw EFloatError(x == 0 ? TFloatFault::InvalidOp : TFloatFault::ZeroDivide);
  // A quotient just below a whole number counts as that number, so grid steps that add up
  // with rounding errors still land on the grid.
  const double q = 1.000001 * x / y;
  if (std::isinf(q)) throw EFloatError(TFloatFault::Overflow);
  return x - y * std::trunc(q);
}

double Log10(double x) {
  CheckLogArgument(x);
  return std::log10(x);
}

double PowerVal(double b, double e) {
  CheckLogArgument(b);
  const double result = std::pow(b, e);
  if (std::isinf(result) && std::isfinite(b) && std::isfinite(e)) {
    throw EFloatError(TFloatFault::Overflow);
  }
  return result;
}
