#pragma once

#include <cstdint>

#include "core/model/circuit_model.h"

// The circuits of a tolerance band: every part drawn uniformly within its tolerance. Sample k's
// values depend only on the seed and k, so that the band is the same on any number of threads and
// with any standard library.

constexpr uint64_t kDefaultSeed = 1;

// The tolerance in percent that applies to a part's value (freq: to the OP's f(g)): its own, or
// the circuit's default for its type.
double PartTolerance(const TCircuitState& circuit, const TPart& part, bool freq = false);

// A small generator of fixed definition (splitmix64).
class TSampleRandom {
 public:
  TSampleRandom(uint64_t seed, uint64_t sample);
  // Uniform in [−1, 1).
  double Next();

 private:
  uint64_t state_;
};

// Sets every part of `parts` (a copy of the circuit's) to the values of sample k: each value
// times 1 + tol·u with u drawn in part order, an OP's f(g) drawing after its gain. Every part
// draws whatever its tolerance, so changing one tolerance leaves the others' draws as they were;
// a tolerance of 0 keeps the value's bits.
void DrawSample(const TCircuitState& circuit, uint64_t seed, uint64_t k, TPartArr& parts);
