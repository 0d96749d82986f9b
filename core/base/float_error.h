#pragma once

#include <stdexcept>

// An arithmetic fault of the engine (what a floating-point trap reports on other platforms).
// It ends the command that raised it; the shell shows what() as an error.
enum class TFloatFault { ZeroDivide, InvalidOp, Overflow };

class EFloatError : public std::runtime_error {
 public:
  explicit EFloatError(TFloatFault fault);
  TFloatFault Fault() const { return fault_; }

 private:
  TFloatFault fault_;
};
