/*
 * Checks how curve data become what a diagram shows: the limits of a curve, the axis range fitted
 * to them, decibels, and phase and magnitude from real and imaginary parts. The scale tests fill a
 * curve, let CurveMinMax store DMin and DMax, and only then call AutoScale, whose range follows
 * from those limits. The phase tests need no matrix and pass single curves straight to
 * PhaseAndMagnitude.
 */
#include "core/engine/results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Index of the last point, not the number of points: the loops run from 0 to kPoints inclusive.
constexpr int kPoints = kNPkt;

// One variant, one output, its data running linearly from lo to hi.
std::unique_ptr<TDataMatrix> Curve(double lo, double hi) {
  auto m = std::make_unique<TDataMatrix>();
  TFreqData& c = (*m)[CurveIndex(1, 1)];
  for (int k = 0; k <= kPoints; ++k) c.Data[k] = lo + (hi - lo) * k / kPoints;
  CurveMinMax(c, kPoints);
  return m;
}

// A linear axis gets 5 % of the span on each side. For -90 .. -0.5 the stored maximum is
// practically 0, so the span is 90, the margin 4.5 and the axis -94.5 .. 4.5. A constant 1 has no
// span; it is first opened to 0.5 .. 1.5, then the margin of 0.05 gives 0.45 .. 1.55.
TEST(AutoScale, FitsTheDataOfTheCurves) {
  struct Case {
    const char* what;
    TScaleMode mode;
    double lo, hi;
    double sBeg, sEnd;
  };
  // Logarithmic and dB axes run from half the minimum to twice the maximum, dB converting
  // afterwards. A constant 1 is first spread by 5 %, so 0.95 / 2 = 0.475 and 1.05 * 2 = 2.1. Data
  // from 0 to 5 end at 10, and the start is 10 * 1e-6, as 0 has no logarithm.
  const Case cases[] = {
      // The maximum search starts above 0, so negative data reach a little above zero.
      {"phase -90 .. -0.5", TScaleMode::scLin, -90, -0.5, -94.5, 4.5},
      {"dB of 0.001 .. 1", TScaleMode::scdB, 0.001, 1, 20 * std::log10(0.0005), 20 * std::log10(2)},
      {"constant 1, linear", TScaleMode::scLin, 1, 1, 0.45, 1.55},
      {"constant 1, logarithmic", TScaleMode::scLog, 1, 1, 0.475, 2.1},
      {"magnitudes from 0, logarithmic: a millionth of the top", TScaleMode::scLog, 0, 5, 10e-6,
       10},
      {"no positive value, logarithmic", TScaleMode::scLog, -3, -1, 1e-6, 1},
      {"magnitudes all 0 in dB: the axis still runs upwards", TScaleMode::scdB, 0, 0, -200, 0},
  };
  for (const Case& c : cases) {
    const auto matrix = Curve(c.lo, c.hi);
    TScale scale{true, c.mode, 0, 0};
    AutoScale(scale, *matrix, 1, 1);
    // The added 1 keeps a usable tolerance where the expected limit is 0.
    EXPECT_NEAR(scale.SBeg, c.sBeg, 1e-9 * (1 + std::abs(c.sBeg))) << c.what;
    EXPECT_NEAR(scale.SEnd, c.sEnd, 1e-9 * (1 + std::abs(c.sEnd))) << c.what;
  }
}

// Rounding noise spread over a page draws a zig-zag of nothing: the phase of a dangling output
// was drawn on ±2E-14 degrees. A span within a millionth of the values' size shows one value.
TEST(AutoScale, SpanWithinRoundingNoiseShowsOneValue) {
  // `size` is the magnitude the span is judged against when the curve's own values are too small
  // to tell, as for a phase near 0; 0 leaves the judgement to the values alone.
  const struct {
    const char* what;
    double lo, hi, size;
    double sBeg, sEnd;
  } cases[] = {
      {"phase noise around 0 against a half turn", -2e-14, 2e-14, 180, -0.55, 0.55},
      {"magnitude 1 with noise", 1 - 2e-16, 1 + 2e-16, 0, 0.45, 1.55},
      {"large values with noise: a millionth of them", 1e9 - 1, 1e9 + 1, 0, 1e9 - 550,
       1e9 + 550},
      {"a real change within the values' size stays", -1e-3, 1e-3, 180, -1.1e-3, 1.1e-3},
      {"small values without a size keep their span", 1e-14, 3e-14, 0, 0.9e-14, 3.1e-14},
  };
  // Worked for 1e9 ± 1: the span of 2 is below a millionth of the values, 1000, so the axis opens
  // to ± 500 and the 5 % margin makes it ± 550. For ± 1e-3 against 180 the limit is 1.8e-4; the
  // span of 2e-3 exceeds it and only gains its margin of 1e-4.
  for (const auto& c : cases) {
    const auto matrix = Curve(c.lo, c.hi);
    TScale scale{true, TScaleMode::scLin, 0, 0};
    AutoScale(scale, *matrix, 1, 1, c.size);
    // The floor is 1e-14 here instead of 1: an absolute 1e-9 would accept any limits near 0 for
    // the case of 1e-14 .. 3e-14.
    EXPECT_NEAR(scale.SBeg, c.sBeg, 1e-9 * (1e-14 + std::abs(c.sBeg))) << c.what;
    EXPECT_NEAR(scale.SEnd, c.sEnd, 1e-9 * (1e-14 + std::abs(c.sEnd))) << c.what;
  }
}

TEST(AutoScale, TakesEveryVariantAndOutputAndKeepsAManualRange) {
  auto matrix = std::make_unique<TDataMatrix>();
  double value = 1;
  // Each curve is constant and ten times the one before, so a curve wrongly skipped or included at
  // either end shifts a limit: with variant 4 the axis would end at 2E7.
  for (int v = 1; v <= 4; ++v) {
    for (int o = 1; o <= 2; ++o) {
      TFreqData& c = (*matrix)[CurveIndex(v, o)];
      for (int k = 0; k <= kPoints; ++k) c.Data[k] = value;
      CurveMinMax(c, kPoints);
      value *= 10;
    }
  }
  // Variants 1..3 and outputs 1..2 hold 1 .. 1E5; variant 4 is not part of the calculation.
  TScale scale{true, TScaleMode::scLog, 0, 0};
  AutoScale(scale, *matrix, 3, 2);
  EXPECT_DOUBLE_EQ(scale.SBeg, 0.5);
  EXPECT_DOUBLE_EQ(scale.SEnd, 2E5);
  // With Auto off the range stays as set, although the data lie far outside it.
  TScale manual{false, TScaleMode::scLin, -7, 7};
  AutoScale(manual, *matrix, 3, 2);
  EXPECT_EQ(manual.SBeg, -7);
  EXPECT_EQ(manual.SEnd, 7);
}

// The data end at -1, yet DMax is the start value of the search, the smallest positive double.
// That is why axes of purely negative data reach up to 0.
TEST(CurveMinMax, MaximumNeverDropsBelowTheSmallestPositiveDouble) {
  const auto matrix = Curve(-5, -1);
  const TFreqData& c = (*matrix)[CurveIndex(1, 1)];
  EXPECT_EQ(c.DMin, -5);
  EXPECT_EQ(c.DMax, 4.9406564584124654E-324);
}

// Zero and negative magnitudes have no logarithm and take the floor value.
TEST(ToDecibel, FloorsAtMinus200) {
  EXPECT_DOUBLE_EQ(ToDecibel(10), 20);
  EXPECT_DOUBLE_EQ(ToDecibel(1), 0);
  EXPECT_EQ(ToDecibel(0), -200);
  EXPECT_EQ(ToDecibel(-1), -200);
}

struct TPointCase {
  const char* what;
  std::vector<std::pair<double, double>> points;  // real and imaginary part
  // Expected phase in degrees, one for each point; beyond ±180 once the locus has crossed the
  // negative real axis.
  std::vector<double> phases;
};

double Degrees(double tangent) { return std::atan(tangent) * 180 / M_PI; }

// Each phase is the previous one plus the angle difference brought into ±180°. From (0.1, -1) at
// -84.3° to (-0.2, 1) at 101.3° the plain difference is 185.6°, taken as -174.4°, which gives
// -258.7° = -180 - Degrees(5).
TEST(PhaseAndMagnitude, ContinuesThePhaseAcrossTheNegativeRealAxis) {
  const double a = std::atan(0.1) * 180 / M_PI;  // 5.71°
  const TPointCase cases[] = {
      {"quadrants 1 and 4", {{1, 0}, {1, 1}, {1, -1}}, {0, 45, -45}},
      {"on the imaginary axis", {{0, 1}, {0, -2}}, {90, -90}},
      {"H = 0 has the phase 0", {{0, 0}}, {0}},
      {"first point in quadrant 2 lies in (-180, 180]", {{-1, 0}, {-1, 0.1}}, {180, 180 - a}},
      {"first point in quadrant 3", {{-1, -0.1}}, {-180 + a}},
      {"down across the negative real axis", {{-1, 0.1}, {-1, -0.1}, {-0.1, -1}},
       {180 - a, 180 + a, 270 - a}},
      {"up across the negative real axis", {{-1, -0.1}, {-1, 0.1}}, {-180 + a, -180 - a}},
      {"below -180 towards -270", {{1, -1}, {-1, -1}, {-1, 0.1}, {-0.1, 1}},
       {-45, -135, -180 - a, -270 + a}},
      // Regression: a jump into the opposite quadrant kept the turns and so the angle of −H.
      {"from quadrant 4 straight into 2 by the principal difference", {{0.1, -1}, {-0.2, 1}},
       {-90 + a, -180 - Degrees(5)}},
      {"from quadrant 1 straight into 3, then across the negative real axis",
       {{1, 0.1}, {-1, -0.2}, {-1, 0.1}},
       {a, -180 + Degrees(0.2), -180 - a}},
  };
  for (const TPointCase& c : cases) {
    TFreqData real, imag, phase, ampl;
    // Last index, as PhaseAndMagnitude expects, so a case with a single point passes 0.
    const int npkt = static_cast<int>(c.points.size()) - 1;
    for (int k = 0; k <= npkt; ++k) {
      real.Data[k] = c.points[k].first;
      imag.Data[k] = c.points[k].second;
    }
    PhaseAndMagnitude(real, imag, npkt, phase, ampl);
    for (int k = 0; k <= npkt; ++k) {
      EXPECT_NEAR(phase.Data[k], c.phases[k], 1e-9) << c.what << " point " << k;
      EXPECT_DOUBLE_EQ(ampl.Data[k], std::hypot(c.points[k].first, c.points[k].second))
          << c.what << " point " << k;
    }
  }
}

// Squaring the parts would leave the range of double: 1e400 overflows to infinity and 9e-340
// underflows to 0. The second point is a 3-4-5 triangle, hence 5e-170.
TEST(PhaseAndMagnitude, MagnitudeOfExtremePartsKeepsItsRange) {
  TFreqData real, imag, phase, ampl;
  real.Data[0] = 1e200;
  imag.Data[0] = 1e200;
  real.Data[1] = 3e-170;
  imag.Data[1] = 4e-170;
  PhaseAndMagnitude(real, imag, 1, phase, ampl);
  EXPECT_DOUBLE_EQ(ampl.Data[0], std::sqrt(2.0) * 1e200);
  EXPECT_DOUBLE_EQ(ampl.Data[1], 5e-170);
}

}  // namespace
