#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"

class TMessageSink;

// The response of every output of every variant to a unit step or a unit impulse at the input
// at t = 0, the circuit at rest before: exact, from the transfer functions' poles, zeros and
// gains (core/analysis/state_realization.h, with coinciding poles made exact by core/analysis/
// coincident_poles.h), with no error of a time step. The value at t = 0 is
// the one just after the input starts (a circuit that passes the step straight through jumps
// there).

constexpr int kTimePoints = kNPkt + 1;

enum class TTimeCurveState {
  Regular,      // Values hold the response
  Dirac,        // an impulse response that H passes straight through: Values hold it without the
                // Dirac at t = 0, whose weight is in Dirac
  NotProper,    // H has more zeros than poles, so the response itself holds Dirac parts: none
  Overflow,     // the response leaves the range of a double: none
  NotComputed,  // the variant's equations have no unique solution: none
};

struct TTimeCurve {
  int Variant = 1;
  int Output = 1;  // 1..ONodeCount
  int Node = 0;    // the output's node number
  TTimeCurveState State = TTimeCurveState::NotComputed;
  double Dirac = 0;            // V·s
  std::vector<double> Values;  // V at the times, kTimePoints of them; empty without a response
};

struct TTimeResponse {
  TTimeSignal Signal = TTimeSignal::Step;
  std::vector<double> Times;       // s, kTimePoints of them evenly from the start to the end
  std::vector<TTimeCurve> Curves;  // every variant (outer) and output (inner)
};

// Whether a pole of the variant dies away: its real part lies below −1E-9 of the size of the
// variant's largest pole, beyond the rounding that leaves a pole on the imaginary axis (a
// lossless L-C) slightly off it, and a pole at 0 (an integrator's, which the finite gain of an
// op-amp leaves near −1/(A0·RC)) is none.
bool Decays(TRoot pole, const TVariantRoots& roots);

// The end of the automatic time range, which starts at 0: ten time constants 1/|Re p| of the
// slowest pole any output sees, a pole pair at most 20 periods of its ringing (a high Q would
// otherwise squeeze the ringing out of sight). A pole at 0 (within 1E-9 of the variant's largest
// pole) gives no time constant; the span is
// then at least one period of the lowest frequency of the frequency scale, as it is for a
// circuit without poles.
double AutomaticTimeEnd(const TCircuitModel& results);

// The time range the results' circuit asks for: the typed one, or the automatic one.
struct TTimeRange {
  double Start = 0;
  double End = 0;
};
TTimeRange ResultsTimeRange(const TCircuitModel& results);

// The response at kTimePoints times over [range.Start, range.End] (0 ≤ Start < End) from the
// roots of calculated results; the curves are computed on up to one thread per core.
TTimeResponse ComputeTimeResponse(const TCircuitModel& results, TTimeSignal signal,
                                  TTimeRange range);

// The same with the signal and range of the circuit, computed from the circuit itself (its roots
// alone, as CalculateRoots finds them, with the same faults); none after the calculation
// reported its error through the sink.
std::unique_ptr<TTimeResponse> CalculateTimeResponse(const TCircuitState& circuit,
                                                     TMessageSink& sink);

// What a curve without a (plain) response lacks, in German; empty for a regular one.
std::string TimeCurveNote(const TTimeCurve& curve);
