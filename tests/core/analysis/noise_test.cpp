#include "core/analysis/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"

namespace {

using TNoiseComplex = std::complex<double>;

constexpr double kNoiseRelative = 1E-9;

std::shared_ptr<const TNoiseResults> Noise(TCircuitModel& model) {
  TRecordingSink sink;
  EXPECT_TRUE(Calculate(model, sink)) << sink.texts;
  auto noise = CalculateNoise(model, sink);
  EXPECT_NE(noise, nullptr) << sink.texts;
  return noise;
}

double FourKTAt(double celsius) { return 4 * 1.380649E-23 * (273.15 + celsius); }

// Every point of an output against a density formula of f.
void ExpectDensities(const TCircuitModel& model, const TOutputNoise& curve,
                     const std::function<double(double)>& density) {
  for (int k = 0; k <= model.NPkt; ++k) {
    const double f = model.Freq[k];
    ASSERT_NEAR(curve.Density[k], density(f), kNoiseRelative * density(f)) << f << " Hz";
  }
}

// A divider's output sees both resistors in parallel, at every frequency and temperature, and
// its flat density integrates to density · √(f2 − f1) on either scale.
struct TDividerCase {
  double celsius;
  TScaleMode mode;
  friend void PrintTo(const TDividerCase& c, std::ostream* os) {
    *os << c.celsius << "C_mode" << static_cast<int>(c.mode);
  }
};

class NoiseDivider : public ::testing::TestWithParam<TDividerCase> {};

TEST_P(NoiseDivider, IsTheThermalNoiseOfBothResistorsInParallel) {
  const double r1 = 10E3, r2 = 4.7E3;
  TModelPtr model = Circuit({R(1, 2, r1), R(2, 0, r2)}, 1, {2});
  model->Noise.Temperature = GetParam().celsius;
  model->ScFreq = {true, GetParam().mode, 20, 20E3};
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  const double fourKT = FourKTAt(GetParam().celsius);
  const double parallel = r1 * r2 / (r1 + r2);
  const double density = std::sqrt(fourKT * parallel);
  const TOutputNoise& out = noise->Curve(1, 1);
  ExpectDensities(*model, out, [&](double) { return density; });
  // Each resistor's current noise 4kT/R flows through both in parallel.
  EXPECT_NEAR(out.Share(0, 0), std::sqrt(fourKT / r1) * parallel, kNoiseRelative * density);
  EXPECT_NEAR(out.Share(1, 0), std::sqrt(fourKT / r2) * parallel, kNoiseRelative * density);
  EXPECT_NEAR(out.InputDensity[7], density * (r1 + r2) / r2, kNoiseRelative * density);
  const double rms = density * std::sqrt(20E3 - 20);
  EXPECT_NEAR(out.Rms, rms, kNoiseRelative * rms);
  EXPECT_NEAR(std::hypot(out.SourceRms[0], out.SourceRms[1]), out.Rms, kNoiseRelative * rms);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseDivider,
                         ::testing::Values(TDividerCase{27, TScaleMode::scLog},
                                           TDividerCase{-40, TScaleMode::scLin},
                                           TDividerCase{125, TScaleMode::scdB}),
                         TCaseName());

// An RC low-pass: density 4kTR/(1 + (f/fc)²), whose integral over [f1, f2] is
// kT/C · (2/π)(atan(f2/fc) − atan(f1/fc)); the cases take the sweep's pieces of every length
// (500, 7 and 2 intervals) and a range given from the top down.
struct TLowPassCase {
  TScaleMode mode;
  double from, to;
  int npkt;
  friend void PrintTo(const TLowPassCase& c, std::ostream* os) {
    *os << "mode" << static_cast<int>(c.mode) << "_" << c.from << "_" << c.to << "_" << c.npkt;
  }
};

class NoiseLowPass : public ::testing::TestWithParam<TLowPassCase> {};

TEST_P(NoiseLowPass, IntegratesToKTOverCWithinTheRange) {
  const double r = 1E3, c = 100E-9;
  TModelPtr model = Circuit({R(1, 2, r), C(2, 0, c)}, 1, {2});
  const TLowPassCase& p = GetParam();
  model->ScFreq = {true, p.mode, p.from, p.to};
  model->NPkt = p.npkt;
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  const double fourKT = FourKTAt(27);
  const double fc = 1 / (2 * std::numbers::pi * r * c);
  ExpectDensities(*model, noise->Curve(1, 1), [&](double f) {
    return std::sqrt(fourKT * r / (1 + (f / fc) * (f / fc)));
  });
  const double f1 = std::min(p.from, p.to), f2 = std::max(p.from, p.to);
  const double rms =
      std::sqrt(fourKT / 4 / c * (2 / std::numbers::pi) * (std::atan(f2 / fc) - std::atan(f1 / fc)));
  EXPECT_NEAR(noise->Curve(1, 1).Rms, rms, kNoiseRelative * rms);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoiseLowPass,
                         ::testing::Values(TLowPassCase{TScaleMode::scLog, 1, 100E6, 500},
                                           TLowPassCase{TScaleMode::scLin, 10, 20E3, 500},
                                           TLowPassCase{TScaleMode::scLog, 300, 30E3, 7},
                                           TLowPassCase{TScaleMode::scLin, 50E3, 100, 2}),
                         TCaseName());

// Every variant has its own capacitor and so its own kT/C.
TEST(Noise, EachVariantHasItsOwnKTOverC) {
  TModelPtr model = Circuit({R(1, 2, 1E3), C(2, 0, 100E-9)}, 1, {2});
  MakeVariable(*model, 2, {10E-9, 1E-6});
  model->ScFreq = {true, TScaleMode::scLog, 0.01, 1E9};
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  const double kT = FourKTAt(27) / 4;
  int variant = 1;
  for (const double c : {100E-9, 10E-9, 1E-6}) {
    const double fc = 1 / (2 * std::numbers::pi * 1E3 * c);
    const double rms =
        std::sqrt(kT / c * (2 / std::numbers::pi) * (std::atan(1E9 / fc) - std::atan(0.01 / fc)));
    EXPECT_NEAR(noise->Curve(variant++, 1).Rms, rms, kNoiseRelative * rms) << c;
  }
}

// An inverting amplifier (R1 in, R2 back) whose + input sits on R3 to ground, with the OP's own
// A(s) = A0/(1 + jf/fg): with β = R1/(R1 + R2) and G = A/(1 + Aβ) the output noise is
// |G|²·(e_n² + R3²(i_n² + 4kT/R3) + (R1‖R2)²(i_n² + 4kT/R1 + 4kT/R2)), the textbook noise gain
// 1/β where A is large, and H = −A(1 − β)/(1 + Aβ).
struct TAmplifier {
  double r1 = 1E3, r2 = 10E3, r3 = 2.2E3, a0 = 1E5, fg = 10, en = 8E-9, in = 2E-12;

  TModelPtr Model() const {
    TPart op = Op(4, 2, 3, a0, fg);
    op.NoiseVoltage = en;
    op.NoiseCurrent = in;
    TModelPtr model = Circuit({R(1, 2, r1), R(2, 3, r2), R(4, 0, r3), op}, 1, {3});
    model->ScFreq = {true, TScaleMode::scLog, 10, 1E6};
    return model;
  }
  TNoiseComplex Gain(double f) const { return a0 / TNoiseComplex(1, f / fg); }
  TNoiseComplex NoiseGain(double f) const {
    const double beta = r1 / (r1 + r2);
    return Gain(f) / (1.0 + Gain(f) * beta);
  }
  // The power densities of R1, R2, R3, e_n, i_n+ and i_n− at the output.
  std::vector<double> Powers(double f) const {
    const double fourKT = FourKTAt(27), rp = r1 * r2 / (r1 + r2), g = std::norm(NoiseGain(f));
    return {g * rp * rp * fourKT / r1, g * rp * rp * fourKT / r2, g * r3 * r3 * fourKT / r3,
            g * en * en,               g * r3 * r3 * in * in,     g * rp * rp * in * in};
  }
};

TEST(Noise, InvertingAmplifierHasTheTextbookNoiseGain) {
  const TAmplifier amp;
  TModelPtr model = amp.Model();
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  std::vector<std::string> names;
  for (const TNoiseSource& s : noise->Sources) names.push_back(NoiseSourceName(*model, s));
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "R3", "OP1 e_n", "OP1 i_n+", "OP1 i_n-"}));
  const TOutputNoise& out = noise->Curve(1, 1);
  for (int k = 0; k <= model->NPkt; k += 25) {
    const double f = model->Freq[k];
    const std::vector<double> powers = amp.Powers(f);
    double total = 0;
    for (std::size_t s = 0; s < powers.size(); ++s) {
      EXPECT_NEAR(out.Share(static_cast<int>(s), k), std::sqrt(powers[s]),
                  kNoiseRelative * std::sqrt(powers[s]))
          << names[s] << " at " << f << " Hz";
      total += powers[s];
    }
    EXPECT_NEAR(out.Density[k], std::sqrt(total), kNoiseRelative * std::sqrt(total)) << f << " Hz";
    const double beta = amp.r1 / (amp.r1 + amp.r2);
    const double h = std::abs(amp.Gain(f) * (1 - beta) / (1.0 + amp.Gain(f) * beta));
    EXPECT_NEAR(out.InputDensity[k], std::sqrt(total) / h, kNoiseRelative * std::sqrt(total) / h);
  }
}

// e_n enters through the variant's own gain when the OP is the variable part.
TEST(Noise, VariableOpGainReachesItsVoltageNoise) {
  TAmplifier amp;
  TModelPtr model = amp.Model();
  MakeVariable(*model, 4, {100});
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  amp.a0 = 100;
  const int k = model->NPkt / 2;
  const double expected = std::sqrt(amp.Powers(model->Freq[k])[3]);
  EXPECT_NEAR(noise->Curve(2, 1).Share(3, k), expected, kNoiseRelative * expected);
}

// A series RLC of Q = 100 sampled at only 23 points between 10 Hz and 1 MHz: the resonance lies
// between two points, and the integral must still match the density integrated on a fine grid.
TEST(Noise, IntegralFindsANarrowResonanceBetweenThePoints) {
  const double r = 1, l = 10E-3, c = 1E-6;
  TModelPtr model = Circuit({R(1, 2, r), L(2, 3, l), C(3, 0, c)}, 1, {3});
  model->ScFreq = {true, TScaleMode::scLog, 10, 1E6};
  model->NPkt = 23;
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  const double fourKT = FourKTAt(27);
  // ∫ P(f) df = ∫ P(e^u)·e^u du, by Simpson's rule on 2·10⁶ intervals.
  const auto power = [&](double u) {
    const double w = 2 * std::numbers::pi * std::exp(u);
    return fourKT * r / std::norm(TNoiseComplex(1 - w * w * l * c, w * r * c)) * std::exp(u);
  };
  const int n = 2000000;
  const double a = std::log(10.0), h = (std::log(1E6) - a) / n;
  double sum = power(a) + power(a + n * h);
  for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4 : 2) * power(a + i * h);
  const double rms = std::sqrt(sum * h / 3);
  EXPECT_NEAR(noise->Curve(1, 1).Rms, rms, kNoiseRelative * rms);
}

// The three largest contributions are the three largest sources, in order, with their shares of
// the power; sources that give nothing (i_n+ into a grounded + input) are never among them.
TEST(Noise, LargestContributionsAreTheLargestSources) {
  TAmplifier amp;
  amp.r3 = 1;
  TModelPtr model = amp.Model();
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  const TOutputNoise& out = noise->Curve(1, 1);
  const std::vector<TNoiseContribution> top = LargestContributions(out);
  ASSERT_EQ(top.size(), 3u);
  // All see the same noise gain: e_n (8 nV), then R1 (4.1 pA through R1‖R2 = 909 Ω: 3.7 nV),
  // then i_n− (2 pA: 1.8 nV), ahead of R2 (1.2 nV) and R3.
  EXPECT_EQ(top[0].Source, 3);
  EXPECT_EQ(top[1].Source, 0);
  EXPECT_EQ(top[2].Source, 5);
  for (const TNoiseContribution& c : top) {
    EXPECT_EQ(c.Rms, out.SourceRms[static_cast<std::size_t>(c.Source)]);
    EXPECT_NEAR(c.Fraction, c.Rms * c.Rms / (out.Rms * out.Rms), 1E-15);
  }
  EXPECT_EQ(LargestContributions(out, 10).size(), 6u);
  TPart grounded = model->Parts[4];
  grounded.KnP = 0;
  TModelPtr other = Circuit({R(1, 2, 1E3), R(2, 3, 10E3), grounded}, 1, {3});
  const auto quiet = Noise(*other);
  ASSERT_NE(quiet, nullptr);
  for (const TNoiseContribution& c : LargestContributions(quiet->Curve(1, 1), 10)) {
    EXPECT_NE(NoiseSourceName(*other, quiet->Sources[c.Source]), "OP1 i_n+");
  }
}

// A circuit without resistors or OP noise is quiet: densities and integral 0, no sources.
TEST(Noise, CircuitWithoutSourcesIsQuiet) {
  TModelPtr model = Circuit({L(1, 2, 1E-3), C(2, 0, 1E-6)}, 1, {2});
  const auto noise = Noise(*model);
  ASSERT_NE(noise, nullptr);
  EXPECT_TRUE(noise->Sources.empty());
  EXPECT_EQ(noise->Curve(1, 1).Density[3], 0);
  EXPECT_EQ(noise->Curve(1, 1).Rms, 0);
  EXPECT_TRUE(LargestContributions(noise->Curve(1, 1)).empty());
}

}  // namespace
