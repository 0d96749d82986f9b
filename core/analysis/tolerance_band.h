#pragma once

#include <atomic>
#include <cstdint>

#include "core/analysis/band_curves.h"
#include "core/analysis/tolerance_sampling.h"
#include "core/model/circuit_model.h"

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
