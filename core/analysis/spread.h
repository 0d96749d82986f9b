#pragma once

#include <vector>

// How a value spreads over the samples of a tolerance band: smallest, largest and the standard
// deviation (of the sample, n − 1), formed in the order of the values so that the same samples
// give the same bits.
struct TSpread {
  int Count = 0;
  double Min = 0, Max = 0, StdDev = 0;
};

TSpread SpreadOf(const std::vector<double>& values);
