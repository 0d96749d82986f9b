#pragma once

#include <cmath>

#include "core/base/float_error.h"

// Arithmetic that reports its faults the way a trapping floating-point unit does: division by
// zero, invalid operations and overflow raise EFloatError; underflow and inexact results pass.
// The operands are finite (every earlier result went through these checks), so an infinite
// result can only come from an overflow.
namespace checked {

inline double Result(double r) {
  if (std::isnan(r)) throw EFloatError(TFloatFault::InvalidOp);
  if (std::isinf(r)) throw EFloatError(TFloatFault::Overflow);
  return r;
}

inline double Add(double a, double b) { return Result(a + b); }
inline double Sub(double a, double b) { return Result(a - b); }
inline double Mul(double a, double b) { return Result(a * b); }

// 0 / 0 is an invalid operation, anything else over 0 a division by zero.
inline double Div(double a, double b) {
  if (b == 0) throw EFloatError(a == 0 ? TFloatFault::InvalidOp : TFloatFault::ZeroDivide);
  return Result(a / b);
}

inline double Sqrt(double x) {
  if (x < 0) throw EFloatError(TFloatFault::InvalidOp);
  return std::sqrt(x);
}

// The logarithm of 0 is a division by zero (the result is the pole), of a negative number an
// invalid operation.
inline double Ln(double x) {
  if (x == 0) throw EFloatError(TFloatFault::ZeroDivide);
  if (x < 0) throw EFloatError(TFloatFault::InvalidOp);
  return std::log(x);
}

inline double Exp(double x) { return Result(std::exp(x)); }

}  // namespace checked
