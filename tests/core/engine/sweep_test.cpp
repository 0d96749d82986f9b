/*
 * Checks the frequency sweep from its grid to the finished curves, against transfer functions and
 * figures worked out by hand. Each test builds a small circuit, sets the frequency range or part
 * values where the defaults do not serve, runs Calculate, and then reads the results stored in the
 * model. Curves are found by CurveIndex from a variant and an output, both counted from 1, while
 * points count from 0 to kNPkt inclusive.
 */
#include "core/engine/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "core/engine/results.h"
#include "tests/core/circuit_builder.h"

namespace {

using Complex = std::complex<double>;

// Puts H together from the separate real and imaginary curves, so that a comparison covers
// magnitude and phase at once.
Complex H(const TCircuitModel& m, int variant, int output, int k) {
  const int c = CurveIndex(variant, output);
  return {m.Real[c].Data[k], m.Imag[c].Data[k]};
}

// The sink is dropped on return, so a failed calculation shows only as false; callers assert on it
// before reading any curve.
bool Computed(TCircuitModel& model) {
  TRecordingSink sink;
  return Calculate(model, sink);
}

// Regression: each point was formed from the one before, so rounding accumulated and the CSV
// showed 99.99999999999933 and 999.9999999999854 for the decades. Each point now comes from its
// index: the ends are the scale's own, decades on the grid exact, the steps as before.
TEST(FrequencyPoints, DecadesOnTheGridWereNotExact) {
  struct Case {
    TScale scale;
    std::vector<std::pair<int, double>> exact;  // point, frequency
    // 0 skips the check of the steps.
    double step;                                // ratio (log) or difference (lin) of neighbours
  };
  // The default range spans 4 decades in 500 steps, so a decade takes 125 points and the ratio is
  // 10^(4/500) = 1.01859. From 20 to 20000 a decade takes 166.7 points, so only the ends are
  // listed as exact.
  const Case cases[] = {
      {DefaultScFreq(), {{0, 10}, {125, 100}, {250, 1000}, {375, 1E4}, {500, 1E5}}, 1.01859138805},
      {{true, TScaleMode::scLog, 1E-3, 1E7}, {{0, 1E-3}, {50, 1E-2}, {300, 1E3}, {500, 1E7}}, 0},
      {{true, TScaleMode::scLog, 20, 20000}, {{0, 20}, {500, 20000}}, 1.01391139},
      {{true, TScaleMode::scLin, 100, 1100}, {{0, 100}, {1, 102}, {50, 200}, {500, 1100}}, 2},
      {{true, TScaleMode::scLin, 0.1, 0.7}, {{0, 0.1}, {500, 0.7}}, 0.0012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale.SBeg << " .. " << c.scale.SEnd);
    TFreqArr freq;
    FrequencyPoints(c.scale, kNPkt, freq);
    // Compared without tolerance on purpose: even an error in the last digit would show in
    // exported figures.
    for (const auto& [k, f] : c.exact) EXPECT_EQ(freq[k], f) << "point " << k;
    for (int k = 1; k <= kNPkt && c.step != 0; ++k) {
      const double step = c.scale.Mode == TScaleMode::scLin ? freq[k] - freq[k - 1]
                                                            : freq[k] / freq[k - 1];
      ASSERT_NEAR(step, c.step, 1E-8 * c.step) << "point " << k;
    }
  }
}

// Analytic transfer functions over the whole default sweep (10 Hz .. 100 kHz).
TEST(Calculate, AgreesWithAnalyticTransferFunctions) {
  // `h` gives the expected H at f in Hz. The functions capture `w` and `opGain` by reference, so
  // the cases must not outlive this test.
  struct Case {
    const char* what;
    TModelPtr model;
    std::function<Complex(double f)> h;
  };
  const double w = 2 * M_PI;
  // One-pole model of the amplifier: gain a0 at DC, falling above the corner fg.
  const auto opGain = [](double a0, double fg, double f) { return a0 / Complex(1, f / fg); };
  std::vector<Case> cases;
  cases.push_back({"RC low-pass", Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}),
                   [&](double f) { return 1.0 / Complex(1, w * f * 1000 * 100e-9); }});
  cases.push_back({"RLC series, output across R",
                   Circuit({L(1, 2, 0.1), C(2, 3, 1e-6), R(3, 0, 100)}, 1, {3}), [&](double f) {
                     return 100.0 / Complex(100, w * f * 0.1 - 1 / (w * f * 1e-6));
                   }});
  // With 1 kΩ and 10 kΩ the ideal gain is -10, and 1/11 of the output returns to the inverting
  // input. The finite gain a therefore enters as 1 + 11/a.
  cases.push_back({"inverting amplifier",
                   Circuit({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3, 1E7, 20)}, 1, {3}),
                   [&](double f) { return -10.0 / (1.0 + 11.0 / opGain(1E7, 20, f)); }});
  cases.push_back({"non-inverting amplifier",
                   Circuit({R(2, 0, 1000), R(3, 2, 10000), Op(1, 2, 3, 1E5, 10)}, 1, {3}),
                   [&](double f) {
                     // The same feedback of 1/11 gives a / (1 + a/11), which tends to 11 for large
                     // a.
                     const Complex a = opGain(1E5, 10, f);
                     return a / (1.0 + a / 11.0);
                   }});
  for (Case& c : cases) {
    ASSERT_TRUE(Computed(*c.model)) << c.what;
    for (int k = 0; k <= kNPkt; ++k) {
      const double f = c.model->Freq[k];
      const Complex expected = c.h(f);
      EXPECT_LE(std::abs(H(*c.model, 1, 1, k) - expected), 1e-9 * std::abs(expected))
          << c.what << " at " << f << " Hz";
      const int curve = CurveIndex(1, 1);
      EXPECT_NEAR(c.model->Ampl[curve].Data[k], std::abs(expected), 1e-9 * std::abs(expected))
          << c.what;
    }
  }
}

// The corner lies at 1 / (2π · 1000 · 100e-9) = 1591.5494 Hz, where H = 1 / (1 + j): magnitude
// 1/√2, phase -45°.
TEST(Calculate, LowPassAtItsCornerFrequency) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  SweepAt(*model, 1591.5494);
  ASSERT_TRUE(Computed(*model));
  EXPECT_NEAR(model->Ampl[0].Data[0], 0.70711, 1e-5);
  EXPECT_NEAR(model->Phase[0].Data[0], -45, 1e-4);
}

// Both points follow from -10 / (1 + 11/a). At 10 Hz 11/a is about 1.1e-6, so the real part is
// -9.999989. At 1 MHz f/fg is 50000 and 11/a about 0.055j, which gives -9.9698 + 0.5483j.
TEST(Calculate, InvertingAmplifierFigures) {
  TModelPtr model = Circuit({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3, 1E7, 20)}, 1, {3});
  SweepAt(*model, 10);
  ASSERT_TRUE(Computed(*model));
  EXPECT_NEAR(model->Real[0].Data[0], -9.999989, 1e-6);
  EXPECT_NEAR(model->Ampl[0].Data[0], 9.99999, 1e-5);
  EXPECT_NEAR(model->Phase[0].Data[0], 179.99997, 1e-5);
  SweepAt(*model, 1E6);
  ASSERT_TRUE(Computed(*model));
  EXPECT_NEAR(model->Real[0].Data[0], -9.9698, 1e-4);
  EXPECT_NEAR(model->Imag[0].Data[0], 0.5483, 1e-4);
}

// Three poles turn the phase towards -270° without reaching it. The bare angle of H would jump to
// positive values past -180°, so this holds only if the phase is continued from point to point.
TEST(Calculate, ThreeRcStagesRunBelowMinus180Degrees) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 1e-6), R(2, 3, 1000), C(3, 0, 1e-6),
                             R(3, 4, 1000), C(4, 0, 1e-6)},
                            1, {4});
  model->ScFreq = {true, TScaleMode::scLog, 1, 1E6};
  ASSERT_TRUE(Computed(*model));
  const TFreqData& phase = model->Phase[0];
  EXPECT_LT(phase.Data[kNPkt], -260);
  EXPECT_GT(phase.Data[kNPkt], -270);
  for (int k = 1; k <= kNPkt; ++k) {
    EXPECT_LT(std::abs(phase.Data[k] - phase.Data[k - 1]), 5) << "jump at point " << k;
  }
  // The phase falls over the whole range, so its minimum is the last point.
  EXPECT_EQ(phase.DMin, phase.Data[kNPkt]);
}

TEST(Calculate, EveryVariantGetsItsCurvesAndTheScalesFitThemAll) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  MakeVariable(*model, 2, {10e-9, 1e-6, 10e-6});
  model->ScPhase.Auto = false;
  ASSERT_TRUE(Computed(*model));
  EXPECT_EQ(model->VarCount, 3);
  // Variant 1 has the part's own value and the listed ones follow. VarCount counts only the
  // latter, so 3 values make 4 variants.
  const double caps[] = {100e-9, 10e-9, 1e-6, 10e-6};
  for (int v = 1; v <= 4; ++v) {
    const double f = model->Freq[250];
    const Complex expected = 1.0 / Complex(1, 2 * M_PI * f * 1000 * caps[v - 1]);
    EXPECT_NEAR(std::abs(H(*model, v, 1, 250) - expected), 0, 1e-12) << "variant " << v;
  }
  // The capacitor still has its own value after the run, not that of the last variant.
  EXPECT_EQ(model->Parts[2].Value, 100e-9);
  // The smallest magnitude is that of 10 µF at 100 kHz, the phase scale keeps its range.
  EXPECT_NEAR(model->ScAmpl.SBeg, ToDecibel(model->Ampl[CurveIndex(4, 1)].DMin / 2), 1e-9);
  // Auto was switched off for the phase before the run, so its range is not fitted to the curves.
  EXPECT_EQ(model->ScPhase.SBeg, -90);
  EXPECT_EQ(model->ScPhase.SEnd, 80);
}

}  // namespace
