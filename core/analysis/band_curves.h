#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/analysis/characteristics.h"
#include "core/model/circuit_model.h"

// The band in which the real circuit's response lies: the first variant computed for circuits
// whose parts are drawn within their tolerances, each output's smallest and largest magnitude
// and phase at every frequency, and the linear worst case from the sensitivities.

struct TOutputBand {
  TFreqArr AmplMin, AmplMax, PhaseMin, PhaseMax;    // over the samples
  TFreqArr AmplLow, AmplHigh, PhaseLow, PhaseHigh;  // nominal ∓ the linear worst case
};

struct TToleranceBand {
  int32_t Samples = 0;  // circuits drawn
  int32_t Used = 0;     // of them computed; one with a singular system or a fault is left out
  int32_t Outputs = 0;
  int32_t NPkt = 0;
  bool WorstCase = false;                    // Low and High hold the worst case
  std::array<TOutputBand, kMaxOutputs> Out;  // indexed output − 1
  // With Measure: the characteristic values of every sample and output, sample k's outputs at
  // k·Outputs; a sample left out has none found.
  std::vector<TCurveCharacteristics> SampleValues;
};
