#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Rounds a real to a device coordinate, pen width or font height: to the nearest integer, halves
// to the even neighbour. Values beyond the 32-bit range are held at its ends and a NaN gives 0,
// so that an unmappable value can never make an undefined conversion.
inline int32_t RoundHalfEven(double v) {
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (std::isnan(v)) return 0;
  if (v >= kMax) return std::numeric_limits<int32_t>::max();
  if (v <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::nearbyint(v));
}
