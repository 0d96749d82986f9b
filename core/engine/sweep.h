#pragma once

#include <memory>

#include "core/engine/network.h"
#include "core/model/circuit_model.h"

class TNetworkSolver;
class TMessageSink;

// The frequency response of the circuit in the model: every variant of the variable part and
// every output node over the frequency scale, with the auto-scaled ranges fitted afterwards. Each
// variant also gets its poles, zeros and gains (Roots) and from them its group delay curves.
//
// Returns true when every variant was computed. Returns false after reporting the calculation
// error through the sink: with what CheckCircuit finds (a circuit mistake, a resistor or coil of
// 0, f(g) of 0, a bad frequency range), or alone when a system is singular; the curves of the
// variants before the failing one are then new. Other arithmetic faults (overflow) raise
// EFloatError. The model's parts are never changed, so the variable part holds
// its own value on every way out.
//
// The variants may be computed on several cores; Calculate returns only when all are done, and
// the results have the same bits as a computation of one variant after the other.
bool Calculate(TCircuitModel& model, TMessageSink& sink);

// The results of a calculation of the circuit, made as Calculate makes them in a model of their
// own that keeps the circuit as computed; none when Calculate reports an error. The circuit
// itself is not touched, so that what names and places the curves never follows a later edit.
std::shared_ptr<TCircuitModel> CalculateResults(const TCircuitState& circuit, TMessageSink& sink);

// The poles, zeros and gains (Roots) of every variant alone, without the curves: the same checks,
// faults and messages as Calculate; a variant whose equations have no unique solution reports
// the calculation error.
bool CalculateRoots(TCircuitModel& model, TMessageSink& sink);

// The frequency points of a sweep, each computed from its index alone (evenly spaced on a linear
// scale, in equal ratios on any other mode), so that no rounding accumulates: the ends are the
// scale's own, and a decade that lies on a logarithmic grid is exact.
void FrequencyPoints(const TScale& scale, int npkt, TFreqArr& freq);

// Solves one variant at every point of model.Freq and fills its curves with real and imaginary
// part, continuous phase and magnitude, each with its extremes. False for a singular system.
// The solver is left prepared for the variant.
bool SweepVariant(TCircuitModel& model, int variant, const TNodeMap& map, int unknownCount,
                  const TNetwork& net, TNetworkSolver& solver);
