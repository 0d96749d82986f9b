#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"

// Characteristic values of the step response of an output, found on the exact response (core/
// analysis/time_response.h) at any time, not on sample points: each is bracketed on a fine grid
// and then found by a root search to 1E-12 relative in time, so that they are as exact as the
// roots of the calculation (within 1E-9 against closed forms).
//
// step_final          the final value H(0), in V per V of the step
// step_overshoot_pct  how far the response goes beyond the final value, in % of it (0 when it
//                     never does): the largest value on the side of the final value
// step_rise_s         from the first reaching of 10 % of the final value to that of 90 %
// step_delay_s        the first reaching of 50 %
// step_settle2_s      from then on the response stays within 2 % of the final value
// step_settle1_s      the same within 1 %
//
// The final value exists only when every pole the output sees dies away (time_response.h:
// Decays): a pole at 0 (an integrator), on the imaginary axis or right of it leaves every value
// absent. A final value of 0 (a high-pass) leaves the others absent, as
// does a value not reached within 20 time constants of the slowest pole. A response that starts
// beyond a level (a circuit passing the step straight through) reaches it at 0.

enum class TStepQuantity { Final, Overshoot, Rise, Delay, Settle2, Settle1 };
constexpr int kStepQuantityCount = 6;

// "step_final", "step_overshoot_pct", "step_rise_s", "step_delay_s", "step_settle2_s",
// "step_settle1_s"
const char* StepQuantityKey(TStepQuantity q);

// Why values are absent.
enum class TStepLimit {
  None,
  NoFinalValue,  // a pole at 0, on the imaginary axis or to its right
  FinalZero,     // the final value is 0 (within 1E-9 of the response's size)
  NoResponse,    // the response cannot be computed (TTimeCurveState other than Regular)
};

struct TStepValues {
  int Variant = 1;
  int Output = 1;  // 1..ONodeCount
  int Node = 0;    // the output's node number
  TStepLimit Limit = TStepLimit::None;
  std::array<std::optional<double>, kStepQuantityCount> Values;

  const std::optional<double>& operator[](TStepQuantity q) const {
    return Values[static_cast<std::size_t>(q)];
  }
};

// Every variant (outer) and output (inner) of calculated results (their roots); the curves are
// measured on up to one thread per core.
std::vector<TStepValues> MeasureStepResponses(const TCircuitModel& results);

// Why values are absent, in German; empty when none is for a reason of the circuit.
std::string StepLimitNote(TStepLimit limit);
