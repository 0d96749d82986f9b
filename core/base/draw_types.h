#pragma once

#include <cstdint>

// Value types shared by the circuit's line settings, the plot and the metafile writer.

// 0x00BBGGRR: red in the lowest byte.
using TColor = uint32_t;

// A point in whole units: the logical units of a surface (0.1 mm each with y up), or pixels.
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};
