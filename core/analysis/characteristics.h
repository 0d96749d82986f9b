#pragma once

#include <array>
#include <vector>

#include "core/model/circuit_model.h"

// Characteristic values of the computed curves, exact to the transfer function: each is
// bracketed on the sweep points and then found on H itself, solved at trial frequencies.
//
// gain_low          the gain |H| at the lowest frequency of the sweep
// gain_max          the largest gain and its frequency; an interior maximum is refined between
//                   the sweep points beside the largest sampled gain, one at an end of the sweep
//                   is taken there. Its gain is exact to 1E-12; its frequency only to what the
//                   flat top allows, about √ε ≈ 1.5E-8 divided by the peak's Q
// f_3db_low/high    where the gain is gain_max/√2: the nearest crossing below and above the
//                   maximum
// f_unity           where the gain is 1, the first crossing from the low end
// phase_margin_deg  180° + the phase at f_unity
// f_phase_180       where the phase (continuous as in the Phase curve, taken from the sweep
//                   point below) is −180°, the first crossing from the low end
// gain_margin_db    −20·log10 |H| at f_phase_180
//
// Crossings are found to 1E-12 relative in frequency (where the rounding of H allows it: a badly
// conditioned circuit may leave H only a few digits), in log frequency on logarithmic sweeps. A
// value that equals its target at a sweep point is found there. A value is absent when the curve
// does not reach it within the sweep, when a trial frequency gives a singular system or a fault,
// or when the curve jumps across its target instead of crossing it (the phase where H passes
// through 0).

enum class TQuantity {
  GainLow, GainMax, F3dbLow, F3dbHigh, FUnity, PhaseMargin, FPhase180, GainMargin
};
constexpr int kQuantityCount = 8;

// "gain_low", "gain_max", "f_3db_low", "f_3db_high", "f_unity", "phase_margin_deg",
// "f_phase_180", "gain_margin_db"
const char* QuantityKey(TQuantity q);

// F: the frequency in Hz (0 for the margins, whose frequency is that of f_unity or f_phase_180).
// Value: the gain as the ratio |H| at F, the phase margin in degrees, the gain margin in dB.
struct TMeasured {
  bool Found = false;
  double F = 0;
  double Value = 0;
};

struct TCurveCharacteristics {
  int Variant = 1;
  int Output = 1;  // 1..ONodeCount
  int Node = 0;    // the output's node number
  std::array<TMeasured, kQuantityCount> Values;

  TMeasured& operator[](TQuantity q) { return Values[static_cast<int>(q)]; }
  const TMeasured& operator[](TQuantity q) const { return Values[static_cast<int>(q)]; }
};

// Every variant (outer) and output (inner) of the last calculation, in that order; the model must
// hold the results of a successful Calculate. The variants are measured on up to one thread per
// core, with the same results on any number.
std::vector<TCurveCharacteristics> MeasureCharacteristics(const TCircuitModel& model);
