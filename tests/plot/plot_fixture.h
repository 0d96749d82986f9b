/*
 * Gives plot tests a ready page whose output lands in a recording surface, where drawn lines and
 * texts can be read back as records. The stream operators let GoogleTest print points and
 * rectangles readably when a comparison fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "plot/recording_surface.h"
#include "plot/winplot.h"

inline std::ostream& operator<<(std::ostream& os, const TPoint& p) {
  return os << "(" << p.X << ", " << p.Y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(L " << r.Left << ", T " << r.Top << ", R " << r.Right << ", B " << r.Bottom << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TFRect& r) {
  return os << "(L " << r.Left << ", T " << r.Top << ", R " << r.Right << ", B " << r.Bottom << ")";
}

inline void ExpectRectNear(const TFRect& actual, const TFRect& expected) {
  // Absolute, in the rectangle's own unit: it absorbs floating-point rounding only.
  constexpr double kTolerance = 1e-9;
  EXPECT_NEAR(actual.Left, expected.Left, kTolerance) << actual;
  EXPECT_NEAR(actual.Top, expected.Top, kTolerance) << actual;
  EXPECT_NEAR(actual.Right, expected.Right, kTolerance) << actual;
  EXPECT_NEAR(actual.Bottom, expected.Bottom, kTolerance) << actual;
}

// A plot on a recording surface with an A4 page (21.0 × 29.7) and 1 cm margins: the plot field
// runs from 1 to 20 and from 1 to 28.7.
class PlotFixture : public ::testing::Test {
 protected:
  PlotFixture() { plot.SetPlotField({21.0, 29.7}, {1, 1, 1, 1}); }

  using TKind = TRecordingSurface::TKind;

  // Filters what has been recorded so far, so a test sees setup strokes too unless it clears the
  // surface first.
  std::vector<TRecordingSurface::TRecord> Lines() const { return surface.Of(TKind::Line); }
  std::vector<TRecordingSurface::TRecord> Texts() const { return surface.Of(TKind::Text); }

  TRecordingSurface surface;
  // Must stay below surface, whose address it takes.
  TPlot plot{&surface};
};
