#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/characteristics.h"
#include "core/circuit_model.h"
#include "core/tolerance_sampling.h"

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

struct TBandRequest {
  int32_t Samples = 500;
  uint64_t Seed = kDefaultSeed;
  int Threads = 0;                             // 0: one per core
  const std::atomic<bool>* Cancel = nullptr;   // set: stop as soon as possible
  bool Measure = false;  // also the characteristic values of every sample
};

// The band around the first variant of the calculated model (Calculate succeeded). Each sample's
// phase runs on along frequency as the nominal curve's does and starts within 180° of it. With
// every tolerance 0 the band is the nominal curve bit for bit. Returns false when cancelled.
bool ComputeToleranceBand(const TCircuitModel& model, const TBandRequest& request,
                          TToleranceBand& band);
