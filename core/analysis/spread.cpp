/*
 * Reduces a list of values to its range and deviation, forming the mean first and then squaring
 * the differences from it; an empty list gives zeros, a single value a deviation of 0.
 */
#include "core/analysis/spread.h"

#include <algorithm>
#include <cmath>

TSpread SpreadOf(const std::vector<double>& values) {
  TSpread s;
  s.Count = static_cast<int>(values.size());
  if (values.empty()) return s;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  s.Min = *low;
  s.Max = *high;
  double mean = 0;
  for (const double x : values) mean += x;
  mean /= s.Count;
  double squares = 0;
  for (const double x : values) squares += (x - mean) * (x - mean);
  s.StdDev = s.Count > 1 ? std::sqrt(squares / (s.Count - 1)) : 0;
  return s;
}
