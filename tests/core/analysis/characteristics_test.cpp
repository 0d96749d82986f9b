#include "core/analysis/characteristics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"

namespace {

using Q = TQuantity;
using LComplex = std::complex<long double>;

std::vector<TCurveCharacteristics> Measured(TCircuitModel& model) {
  TRecordingSink sink;
  EXPECT_TRUE(Calculate(model, sink));
  return MeasureCharacteristics(model);
}

constexpr long double kTwoPi = 6.283185307179586476925286766559L;

// The crossing of 0 of a function that changes its sign once in [lo, hi], by bisection of the
// log frequency in long double: a reference independent of the engine.
double Crossing(const std::function<long double(long double)>& g, long double lo, long double hi) {
  const bool lowNegative = g(lo) < 0;
  for (int i = 0; i < 200; ++i) {
    const long double mid = std::sqrt(lo * hi);
    ((g(mid) < 0) == lowNegative ? lo : hi) = mid;
  }
  return static_cast<double>(lo);
}

double Degrees(LComplex h) { return static_cast<double>(std::arg(h) * 180 / (kTwoPi / 2)); }

// An expected value; the frequency is not checked for a NaN.
struct TExpected {
  TQuantity q;
  double f;
  double fTolerance;  // relative
  double value;
  double valueTolerance;  // absolute
};

struct TCase {
  const char* what;
  TModelPtr model;
  std::vector<TExpected> found;
  std::vector<TQuantity> absent;
};

void Check(TCase& c) {
  const std::vector<TCurveCharacteristics> rows = Measured(*c.model);
  ASSERT_EQ(rows.size(), 1u) << c.what;
  const TCurveCharacteristics& row = rows[0];
  for (const TExpected& e : c.found) {
    const TMeasured& m = row[e.q];
    ASSERT_TRUE(m.Found) << c.what << ": " << QuantityKey(e.q);
    if (!std::isnan(e.f)) {
      EXPECT_NEAR(m.F, e.f, e.fTolerance * e.f) << c.what << ": " << QuantityKey(e.q);
    }
    EXPECT_NEAR(m.Value, e.value, e.valueTolerance) << c.what << ": " << QuantityKey(e.q);
  }
  for (TQuantity q : c.absent) EXPECT_FALSE(row[q].Found) << c.what << ": " << QuantityKey(q);
}

constexpr double kExact = 1E-12;
const double kSqrtHalf = std::sqrt(0.5);
const double kAny = std::nan("");

// R from the input, C to ground: f(c) = 1/(2πRC). Against the gain at the sweep's lowest point f0,
// the half-power point lies at f(c)·√(1 + 2(f0/f(c))²).
TCase LowPass(const char* what, TScale scale, double f0) {
  const double fc = 1 / (2 * M_PI * 1000 * 100e-9);
  const double low = 1 / std::sqrt(1 + (f0 / fc) * (f0 / fc));
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  model->ScFreq = scale;
  return {what,
          std::move(model),
          {{Q::GainLow, f0, kExact, low, 1E-15},
           {Q::GainMax, f0, kExact, low, 1E-15},
           {Q::F3dbHigh, fc * std::sqrt(1 + 2 * (f0 / fc) * (f0 / fc)), kExact, low * kSqrtHalf,
            kExact}},
          {Q::F3dbLow, Q::FUnity, Q::PhaseMargin, Q::FPhase180, Q::GainMargin}};
}

TEST(Characteristics, PassiveFiltersMatchTheirFormulas) {
  std::vector<TCase> cases;
  cases.push_back(LowPass("RC low-pass, logarithmic sweep", DefaultScFreq(), 10));
  cases.push_back(LowPass("RC low-pass, linear sweep", {true, TScaleMode::scLin, 100, 10000}, 100));
  cases.push_back(
      LowPass("RC low-pass, sweep from high to low", {true, TScaleMode::scLog, 1E5, 10}, 10));
  {
    // C from the input, R to ground: the largest gain at the top of the sweep, f1, and the lower
    // edge where (f/fc)² = g²/(1 − g²) for g = gain(f1)/√2.
    const double fc = 1 / (2 * M_PI * 1000 * 100e-9);
    const double x1 = 1E5 / fc;
    const double top = x1 / std::sqrt(1 + x1 * x1);
    const double g = top * kSqrtHalf;
    cases.push_back({"RC high-pass",
                     Circuit({C(1, 2, 100e-9), R(2, 0, 1000)}, 1, {2}),
                     {{Q::GainMax, 1E5, kExact, top, 1E-15},
                      {Q::F3dbLow, fc * g / std::sqrt(1 - g * g), kExact, g, kExact}},
                     {Q::F3dbHigh, Q::FUnity, Q::FPhase180}});
  }
  {
    // Three equal RC sections: 1/(1 + 6s + 5s² + s³) with s = jωRC is −1/29 at ω = √6/(RC). The
    // phase reaches −180° only as the continuous curve runs on past the negative real axis.
    const double rc = 1000 * 100e-9;
    cases.push_back(
        {"three RC sections",
         Circuit({R(1, 2, 1000), C(2, 0, 100e-9), R(2, 3, 1000), C(3, 0, 100e-9), R(3, 4, 1000),
                  C(4, 0, 100e-9)},
                 1, {4}),
         {{Q::FPhase180, std::sqrt(6.0) / (2 * M_PI * rc), kExact, 1.0 / 29, kExact},
          {Q::GainMargin, kAny, 0, 20 * std::log10(29.0), 1E-11}},
         {Q::FUnity, Q::PhaseMargin, Q::F3dbLow}});
  }
  // A gain of exactly 1 everywhere: it reaches 1 at the first sweep point.
  cases.push_back({"gain of 1 at a sweep point",
                   Circuit({R(1, 2, 1000)}, 1, {2}),
                   {{Q::FUnity, 10, 0, 1, 0}, {Q::PhaseMargin, kAny, 0, 180, 0}},
                   {Q::F3dbLow, Q::F3dbHigh, Q::FPhase180}});
  for (TCase& c : cases) Check(c);
}

// Series L, C and R, output across R: the gain peaks at 1 at f0 = 1/(2π√(LC)) and its edges lie
// at f0·(√(1 + 1/(4Q²)) ∓ 1/(2Q)) with Q = √(L/C)/R. A maximum is flat to second order, so the
// values near it differ by rounding only over about √ε/Q in relative frequency: its frequency is
// found to that, its gain to 1E-12. With Q = 316 the whole band lies within one sweep step.
TEST(Characteristics, BandPassPeakAndEdges) {
  const double f0 = 1 / (2 * M_PI * std::sqrt(0.1 * 1e-6));
  for (const double r : {1000.0, 100.0, 1.0}) {
    const double q = std::sqrt(0.1 / 1e-6) / r;
    const std::string what = "Q = " + std::to_string(q);
    TModelPtr model = Circuit({L(1, 2, 0.1), C(2, 3, 1e-6), R(3, 0, r)}, 1, {3});
    const TCurveCharacteristics row = Measured(*model)[0];
    ASSERT_TRUE(row[Q::GainMax].Found && row[Q::F3dbLow].Found && row[Q::F3dbHigh].Found) << what;
    EXPECT_NEAR(row[Q::GainMax].F, f0, 2E-8 / std::min(q, 1.0) * f0) << what;
    EXPECT_NEAR(row[Q::GainMax].Value, 1, kExact) << what;
    const double low = row[Q::F3dbLow].F;
    const double high = row[Q::F3dbHigh].F;
    EXPECT_NEAR(high - low, f0 / q, kExact * f0 / q) << what;
    EXPECT_NEAR(low * high, f0 * f0, kExact * f0 * f0) << what;
    EXPECT_NEAR(row[Q::F3dbLow].Value, row[Q::GainMax].Value * kSqrtHalf, kExact) << what;
    EXPECT_FALSE(row[Q::FUnity].Found) << what;
    EXPECT_FALSE(row[Q::FPhase180].Found) << what;
  }
}

// Values that need trial frequencies are absent when these cannot be solved, here because the
// resistor became 0 after the calculation; what the sweep points give stays.
TEST(Characteristics, UnsolvableTrialPointsLeaveTheirValuesAbsent) {
  TModelPtr model = Circuit({L(1, 2, 0.1), C(2, 3, 1e-6), R(3, 0, 100)}, 1, {3});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  model->Parts[3].Value = 0;
  const TCurveCharacteristics row = MeasureCharacteristics(*model)[0];
  EXPECT_TRUE(row[Q::GainLow].Found);
  EXPECT_EQ(row[Q::GainLow].Value, model->Ampl[0].Data[0]);
  for (TQuantity q : {Q::GainMax, Q::F3dbLow, Q::F3dbHigh}) {
    EXPECT_FALSE(row[q].Found) << QuantityKey(q);
  }
}

TEST(Characteristics, OpAmpLoopsMatchTheEngineModel) {
  // The engine's op-amp: V(out) = A·(V+ − V−) with A = A0/(1 + jf/f(g)).
  const auto gain = [](long double a0, long double fg, long double f) {
    return a0 / LComplex(1, f / fg);
  };
  std::vector<TCase> cases;
  {
    // Inverting integrator, R = 1 kΩ, C = 1 µF: H = −1/(1/A + jωRC(1 + 1/A)).
    const auto h = [&](long double f) {
      const LComplex a = gain(1E5L, 10, f);
      return -1.0L / (1.0L / a + LComplex(0, kTwoPi * f * 1E-3L) * (1.0L + 1.0L / a));
    };
    const double fu = Crossing([&](long double f) { return std::abs(h(f)) - 1; }, 10, 1E5);
    cases.push_back({"integrator",
                     Circuit({R(1, 2, 1000), C(2, 3, 1e-6), Op(0, 2, 3, 1E5, 10)}, 1, {3}),
                     {{Q::FUnity, fu, kExact, 1, kExact},
                      {Q::PhaseMargin, kAny, 0, 180 + Degrees(h(fu)), 1E-9}},
                     {Q::FPhase180}});
  }
  {
    // The op-amp's open loop into an RC pole f(p): |H| = 1 where
    // (1 + u/f(g)²)(1 + u/f(p)²) = A0² for u = f², and the margin is 180° − atan(f/f(g)) −
    // atan(f/f(p)).
    const long double a0 = 1000, fg = 100, fp = 1 / (kTwoPi * 1000 * 3.3E-9L);
    const long double a = 1 / (fg * fg * fp * fp), b = 1 / (fg * fg) + 1 / (fp * fp);
    const long double c = 1 - a0 * a0;
    const long double fu = std::sqrt(-2 * c / (b + std::sqrt(b * b - 4 * a * c)));
    const double margin =
        static_cast<double>(180 - (std::atan(fu / fg) + std::atan(fu / fp)) * 360 / kTwoPi);
    TModelPtr model = Circuit({Op(1, 0, 2, 1000, 100), R(2, 3, 1000), C(3, 0, 3.3e-9)}, 1, {3});
    model->ScFreq = {true, TScaleMode::scLog, 10, 1E6};
    cases.push_back({"open loop with a second pole",
                     std::move(model),
                     {{Q::FUnity, static_cast<double>(fu), kExact, 1, kExact},
                      {Q::PhaseMargin, kAny, 0, margin, 1E-9}},
                     {Q::FPhase180, Q::GainMargin}});
  }
  for (TCase& c : cases) Check(c);
}

// Regression: a crossing of unity gain inside a peak narrower than the sweep's step was reported
// absent, although the refined maximum lies above 1 and both sweep points beside it below. A
// series L, C, R band-pass with Q = 1000 (gain 1 at f0, between two sweep points) behind a
// non-inverting amplifier of gain 1.85.
TEST(Characteristics, UnityGainInsideANarrowPeakIsFound) {
  TModelPtr model = Circuit({L(1, 2, 10e-3), C(2, 3, 1e-6), R(3, 0, 0.1), Op(3, 4, 5),
                             R(5, 4, 850), R(4, 0, 1000)},
                            1, {5});
  const auto h = [](long double f) {
    const long double w = kTwoPi * f;
    const LComplex bandPass = 0.1L / LComplex(0.1L, w * 10e-3L - 1 / (w * 1e-6L));
    const LComplex a = 1E7L / LComplex(1, f / 20);
    return bandPass * a / (1.0L + a * (1000.0L / 1850));
  };
  const long double f0 = 1 / (kTwoPi * std::sqrt(10e-3L * 1e-6L));
  const double fu = Crossing([&](long double f) { return std::abs(h(f)) - 1; }, f0 * 0.99L, f0);
  TCase c{"band-pass of Q = 1000 amplified 1.85 times",
          std::move(model),
          // The gain changes a thousand times faster than the frequency there.
          {{Q::GainMax, kAny, 0, 1.85, 1E-4},
           {Q::FUnity, fu, kExact, 1, 1E3 * kExact},
           {Q::PhaseMargin, kAny, 0, 180 + Degrees(h(fu)), 1E-6}},
          {}};
  ASSERT_LT(c.model->Ampl[0].DMax, 1);  // the sweep points alone show no crossing
  Check(c);
}

// Regression: after the locus jumped from the third quadrant straight into the first (an LC notch
// between two sweep points, turned by −45° by an RC low-pass behind a follower), the phase kept
// the angle of −H, 180° off, and a crossing of −180° was found where H is positive real.
TEST(Characteristics, NoPhaseCrossingBehindANotch) {
  TModelPtr model = Circuit({R(1, 2, 1000), L(2, 3, 10e-3), C(3, 0, 1e-6), Op(2, 4, 4),
                             R(4, 5, 1000), C(5, 0, 100e-9)},
                            1, {5});
  const std::vector<TCurveCharacteristics> rows = Measured(*model);
  for (int k = 0; k <= model->NPkt; ++k) {
    const double angle = std::atan2(model->Imag[0].Data[k], model->Real[0].Data[k]) * 180 / M_PI;
    ASSERT_NEAR(std::remainder(model->Phase[0].Data[k] - angle, 360), 0, 1E-9) << "point " << k;
  }
  EXPECT_FALSE(rows[0][Q::FPhase180].Found);
}

// Each variant is measured as if its value were the part's own; the search does not depend on
// the other variants, the threads or how trial points share the solver's lanes.
TEST(Characteristics, EveryVariantHasItsOwnValues) {
  const std::vector<double> caps = {100e-9, 10e-9, 22e-9, 470e-9};
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, caps[0]), R(1, 3, 2000)}, 1, {2, 3});
  MakeVariable(*model, 2, {caps[1], caps[2], caps[3]});
  const std::vector<TCurveCharacteristics> rows = Measured(*model);
  ASSERT_EQ(rows.size(), 8u);
  for (int v = 1; v <= 4; ++v) {
    const std::string what = "variant " + std::to_string(v);
    const TCurveCharacteristics& lowPass = rows[2 * (v - 1)];
    const TCurveCharacteristics& open = rows[2 * (v - 1) + 1];
    EXPECT_EQ(lowPass.Variant, v);
    EXPECT_EQ(lowPass.Output, 1);
    EXPECT_EQ(lowPass.Node, 2);
    EXPECT_EQ(open.Output, 2);
    EXPECT_EQ(open.Node, 3);
    const double fc = 1 / (2 * M_PI * 1000 * caps[v - 1]);
    const double edge = fc * std::sqrt(1 + 2 * (10 / fc) * (10 / fc));
    EXPECT_NEAR(lowPass[Q::F3dbHigh].F, edge, kExact * edge) << what;
    EXPECT_TRUE(open[Q::FUnity].Found) << what;  // node 3 carries no current: 1 everywhere

    TModelPtr single = Circuit({R(1, 2, 1000), C(2, 0, caps[v - 1]), R(1, 3, 2000)}, 1, {2, 3});
    const std::vector<TCurveCharacteristics> alone = Measured(*single);
    for (int q = 0; q < kQuantityCount; ++q) {
      const TMeasured& a = alone[0].Values[q];
      const TMeasured& b = lowPass.Values[q];
      EXPECT_EQ(a.Found, b.Found) << what << ": " << QuantityKey(TQuantity(q));
      EXPECT_EQ(a.F, b.F) << what << ": " << QuantityKey(TQuantity(q));
      EXPECT_EQ(a.Value, b.Value) << what << ": " << QuantityKey(TQuantity(q));
    }
  }
}

TEST(Characteristics, QuantityKeys) {
  const char* const keys[] = {"gain_low", "gain_max",         "f_3db_low",   "f_3db_high",
                              "f_unity",  "phase_margin_deg", "f_phase_180", "gain_margin_db"};
  for (int q = 0; q < kQuantityCount; ++q) EXPECT_STREQ(QuantityKey(TQuantity(q)), keys[q]);
}

}  // namespace
