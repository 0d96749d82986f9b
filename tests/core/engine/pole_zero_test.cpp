#include "core/engine/pole_zero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "core/engine/group_delay.h"
#include "core/engine/sweep.h"
#include "core/engine/transfer_function.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/node_equations.h"
#include "tests/core/random_circuit.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool Computed(TCircuitModel& model) {
  TRecordingSink sink;
  return Calculate(model, sink);
}

std::string Text(const std::vector<TRoot>& roots) {
  std::ostringstream text;
  text.precision(12);
  for (const TRoot& r : roots) text << r << ' ';
  return text.str();
}

// Whether `roots` holds every expected root, each once, to `tolerance` of its size (of the
// largest root for an expected 0); with `complete` also nothing else.
bool HoldsRoots(std::vector<TRoot> roots, const std::vector<TRoot>& expected, double tolerance,
                bool complete) {
  double largest = 0;
  for (const TRoot& r : roots) largest = std::max(largest, std::abs(r));
  for (const TRoot& e : expected) {
    const double limit = tolerance * (e == TRoot{} ? largest : std::abs(e));
    const auto near = std::find_if(roots.begin(), roots.end(),
                                   [&](const TRoot& r) { return std::abs(r - e) <= limit; });
    if (near == roots.end()) return false;
    roots.erase(near);
  }
  return !complete || roots.empty();
}

// The roots of a·s² + b·s + c, the smaller one without cancellation.
std::vector<TRoot> Quadratic(double a, double b, double c) {
  TRoot d = std::sqrt(TRoot(b * b - 4 * a * c));
  if (b * d.real() < 0) d = -d;
  const TRoot q = -(b + d) / 2.0;
  return {q / a, c / q};
}

// The pair of a second-order section of natural frequency f0 and quality Q.
std::vector<TRoot> PolePair(double f0, double q) {
  return Quadratic(1, 2 * kPi * f0 / q, std::pow(2 * kPi * f0, 2));
}

struct TExpectedRoots {
  std::vector<TRoot> poles, zeros;  // of output 1
  double gain;                      // NaN: not checked
  double tolerance;
  bool complete;                    // the lists hold every root of the output
};

constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// Circuits whose roots have a closed form. R = 10 kΩ and C = 10 nF make 1/(RC) = 1E4 1/s.
std::vector<TCircuitCase<TExpectedRoots>> ClosedFormCases() {
  std::vector<TCircuitCase<TExpectedRoots>> cases;
  cases.push_back({"RC low-pass: pole -1/RC, K = 1/RC",
                   Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}),
                   {{-1E4}, {}, 1E4, 1E-12, true}});
  cases.push_back({"RC high-pass: a zero at 0, K = 1",
                   Circuit({C(1, 2, 100e-9), R(2, 0, 1000)}, 1, {2}),
                   {{-1E4}, {0}, 1, 1E-12, true}});
  {
    // Q = sqrt(L/C)/R = sqrt(1E5)/100; K = 1/(LC).
    const double r = 100, l = 10e-3, c = 100e-9;
    cases.push_back({"series RLC across C: f0 = 1/(2 pi sqrt(LC)), Q = sqrt(L/C)/R",
                     Circuit({R(1, 2, r), L(2, 3, l), C(3, 0, c)}, 1, {3}),
                     {PolePair(1 / (2 * kPi * std::sqrt(l * c)), std::sqrt(l / c) / r), {},
                      1 / (l * c), 1E-12, true}});
  }
  {
    // The follower's pole at about A0·ωg lies far beyond the pair.
    const double r1 = 10e3, r2 = 10e3, c1 = 22e-9, c2 = 10e-9;
    const double root = std::sqrt(r1 * r2 * c1 * c2);
    cases.push_back(
        {"unity-gain Sallen-Key with the default OP: ideal f0 and Q",
         Circuit({R(1, 2, r1), R(2, 3, r2), C(2, 4, c1), C(3, 0, c2), Op(3, 4, 4)}, 1, {4}),
         {PolePair(1 / (2 * kPi * root), root / (c2 * (r1 + r2))), {}, kUnchecked, 1E-4, false}});
  }
  {
    const double r = 10e3, c = 10e-9;
    cases.push_back({"twin-T notch: a zero pair on the imaginary axis at 1/(2 pi RC)",
                     Circuit({R(1, 2, r), R(2, 4, r), C(2, 0, 2 * c), C(1, 3, c), C(3, 4, c),
                              R(3, 0, r / 2)},
                             1, {4}),
                     {{}, {TRoot(0, 1 / (r * c)), TRoot(0, -1 / (r * c))}, kUnchecked, 1E-9,
                      false}});
  }
  {
    // H = −G·A0 / (C/ωg·s² + (C·(1 + A0) + G/ωg)·s + G), so K = −G·A0·ωg/C.
    const double g = 1 / 10e3, c = 100e-9, a0 = 1E5, wg = 2 * kPi * 10;
    cases.push_back({"inverting integrator with A0 = 1E5, f(g) = 10 Hz",
                     Circuit({R(1, 2, 1 / g), C(2, 3, c), Op(0, 2, 3, a0, 10)}, 1, {3}),
                     {Quadratic(c / wg, c * (1 + a0) + g / wg, g), {}, -g * a0 * wg / c, 1E-9,
                      true}});
  }
  {
    // V3·(1 + s/ωg − A0/2) = −A0: one pole at ωg·(A0/2 − 1) in the right half-plane.
    const double a0 = 1E5, wg = 2 * kPi * 10;
    cases.push_back({"OP with positive feedback",
                     Circuit({R(3, 2, 1000), R(2, 0, 1000), Op(2, 1, 3, a0, 10)}, 1, {3}),
                     {{wg * (a0 / 2 - 1)}, {}, -a0 * wg, 1E-9, true}});
  }
  // Regression: node 3 is joined only by coils. Its current sum holds no σ, an infinite
  // eigenvalue of index 2 that a plain eigenvalue solver turns into large spurious roots.
  cases.push_back({"node joined only by coils: H = s(L1 + L2)/(R + s(L1 + L2))",
                   Circuit({R(1, 2, 1000), L(2, 3, 30e-3), L(3, 0, 70e-3)}, 1, {2}),
                   {{-1E4}, {0}, 1, 1E-12, true}});
  return cases;
}

TEST(PoleZero, RootsAndGainMatchTheirClosedForms) {
  for (const auto& c : ClosedFormCases()) {
    const TVariantRoots roots = AnalyseVariant(*c.model, 1);
    ASSERT_TRUE(roots.Valid) << c.what;
    const TOutputRoots& out = roots.Outputs.at(0);
    const TExpectedRoots& e = c.expected;
    EXPECT_TRUE(HoldsRoots(out.Poles, e.poles, e.tolerance, e.complete))
        << c.what << "\n  poles " << Text(out.Poles) << "\n  expected " << Text(e.poles);
    EXPECT_TRUE(HoldsRoots(out.Zeros, e.zeros, e.tolerance, e.complete))
        << c.what << "\n  zeros " << Text(out.Zeros) << "\n  expected " << Text(e.zeros);
    if (!std::isnan(e.gain)) {
      EXPECT_NEAR(out.Gain, e.gain, e.tolerance * std::fabs(e.gain)) << c.what;
    }
  }
}

TEST(PoleZero, NaturalFrequencyAndQualityOfARoot) {
  const std::vector<TRoot> pair = PolePair(1000, 5);
  EXPECT_NEAR(RootFrequency(pair[0]), 1000, 1E-9);
  EXPECT_NEAR(RootQuality(pair[0]), 5, 1E-12);
  EXPECT_NEAR(RootFrequency(TRoot(-2 * kPi * 50)), 50, 1E-12);
  EXPECT_TRUE(std::isinf(RootQuality(TRoot(0, 1))));
}

// The pole-zero form is the transfer function. At every sweep point it gives the computed H within
// 1E-7: the roots are exact to rounding, but a pole and a zero within 1E-7 of each other cancel
// as one root, so the form leaves out their small difference; where H is small beside the
// circuit's other voltages the sweep holds rounding of their size, some 1E-14 of the input's
// 1 V. At every tenth point it also gives the independent extended-precision solution within
// 1E-7.
void ExpectPoleZeroFormGivesH(const TCircuitModel& m, const std::string& what) {
  for (int v = 1; v <= m.VarCount + 1; ++v) {
    const TVariantRoots& roots = m.Roots[v - 1];
    ASSERT_TRUE(roots.Valid) << what << " variant " << v;
    for (int k = 0; k <= m.NPkt; ++k) {
      std::vector<reference::Complex> volts;
      if (k % 10 == 0) volts = reference::TNodeEquations(m, v, m.Freq[k]).Solve();
      for (int o = 1; o <= m.ONodeCount; ++o) {
        const TOutputRoots& out = roots.Outputs[o - 1];
        const std::complex<double> form = PoleZeroResponse(out, m.Freq[k]);
        const int c = CurveIndex(v, o);
        const std::complex<double> h(m.Real[c].Data[k], m.Imag[c].Data[k]);
        const std::string where = what + " variant " + std::to_string(v) + " output " +
                                  std::to_string(o) + " at " + std::to_string(m.Freq[k]) +
                                  " Hz\n  poles " + Text(out.Poles) + "\n  zeros " +
                                  Text(out.Zeros);
        ASSERT_LE(std::abs(form - h), 1E-7 * std::abs(h) + 1E-14)
            << where << "\n  " << form << " vs " << h;
        if (volts.empty()) continue;
        const std::complex<double> exact(volts[m.OutNodes[o]]);
        ASSERT_LE(std::abs(form - exact), 1E-7 * std::abs(exact) + 1E-15)
            << where << "\n  " << form << " vs " << exact;
      }
    }
  }
}

TEST(PoleZero, FormReproducesHOnEveryFixture) {
  for (const char* name : {"tiefpass.nwd", "sallen_key.nwd", "worst.nwd"}) {
    const TModelPtr model = LoadFixture(name);
    ASSERT_TRUE(Computed(*model)) << name;
    ExpectPoleZeroFormGivesH(*model, name);
  }
}

TEST(PoleZero, FormReproducesHOnRandomCircuits) {
  TRandomCircuit random(2024);
  for (int trial = 0; trial < 200; ++trial) {
    const auto model = random.Next();
    ASSERT_TRUE(Computed(*model)) << "trial " << trial;
    ExpectPoleZeroFormGivesH(*model, "trial " + std::to_string(trial));
  }
}

// The roots alone (--poles) are those of the whole calculation, to the bit, and no curve is
// computed for them.
TEST(PoleZero, RootsAloneAreThoseOfTheCalculation) {
  for (const char* name : {"tiefpass.nwd", "sallen_key.nwd", "worst.nwd"}) {
    const TModelPtr full = LoadFixture(name);
    const TModelPtr alone = LoadFixture(name);
    ASSERT_TRUE(Computed(*full)) << name;
    alone->Real[0].Data[0] = 42;
    TRecordingSink sink;
    ASSERT_TRUE(CalculateRoots(*alone, sink)) << name;
    EXPECT_EQ(alone->Real[0].Data[0], 42) << name;
    ASSERT_EQ(alone->VarCount, full->VarCount) << name;
    for (int v = 1; v <= full->VarCount + 1; ++v) {
      const TVariantRoots& a = alone->Roots[v - 1];
      const TVariantRoots& b = full->Roots[v - 1];
      ASSERT_TRUE(a.Valid) << name;
      EXPECT_EQ(a.Poles, b.Poles) << name << " variant " << v;
      for (std::size_t o = 0; o < b.Outputs.size(); ++o) {
        EXPECT_EQ(a.Outputs[o].Zeros, b.Outputs[o].Zeros) << name << " variant " << v;
        EXPECT_EQ(a.Outputs[o].Gain, b.Outputs[o].Gain) << name << " variant " << v;
      }
    }
  }
}

// A singular circuit is reported as the calculation reports it.
TEST(PoleZero, RootsAloneReportTheCalculationError) {
  TModelPtr model = Circuit({R(1, 2, 1000), R(2, 0, 1000), C(2, 3, 0)}, 1, {3});
  TRecordingSink sink;
  EXPECT_FALSE(CalculateRoots(*model, sink));
  EXPECT_EQ(sink.texts, "Fehler bei der Berechnung!\nDie Gleichungen sind singulär bei Knoten 3.;");
}

// A follower decouples the second RC section: the first output does not see its pole, nor the
// follower's; both cancel against zeros of that output's pencil.
TEST(PoleZero, PolesAnOutputDoesNotSeeCancel) {
  const TModelPtr model = Circuit(
      {R(1, 2, 1000), C(2, 0, 100e-9), Op(2, 3, 3), R(3, 4, 1000), C(4, 0, 10e-9)}, 1, {2, 4});
  const TVariantRoots roots = AnalyseVariant(*model, 1);
  ASSERT_TRUE(roots.Valid);
  EXPECT_EQ(roots.Poles.size(), 3u) << Text(roots.Poles);
  const TOutputRoots& first = roots.Outputs.at(0);
  EXPECT_TRUE(HoldsRoots(first.Poles, {-1E4}, 1E-9, true)) << Text(first.Poles);
  EXPECT_TRUE(first.Zeros.empty()) << Text(first.Zeros);
  EXPECT_TRUE(HoldsRoots(roots.Outputs.at(1).Poles, {-1E4, -1E5}, 1E-6, false))
      << Text(roots.Outputs.at(1).Poles);
}

TEST(PoleZero, EquationsWithoutUniqueSolutionHaveNoRoots) {
  // Node 3 is joined only by an OP input: its voltage is free at every frequency.
  const TModelPtr model = Circuit({R(1, 2, 1000), Op(3, 2, 4), R(4, 2, 1000)}, 1, {4});
  EXPECT_FALSE(AnalyseVariant(*model, 1).Valid);
}

// The OP drives node 2 towards −A0 times itself: 0 V at every frequency.
TEST(PoleZero, OutputThatIsZeroEverywhereHasGainZeroAndNoDelay) {
  const TModelPtr model = Circuit({R(1, 0, 1000), Op(0, 2, 2), R(2, 0, 1000)}, 1, {2});
  ASSERT_TRUE(Computed(*model));
  const TVariantRoots& roots = model->Roots[0];
  ASSERT_TRUE(roots.Valid);
  EXPECT_EQ(roots.Outputs.at(0).Gain, 0);
  EXPECT_TRUE(roots.Outputs.at(0).Zeros.empty());
  EXPECT_TRUE(std::isnan(model->Delay[CurveIndex(1, 1)].Data[0]));
  EXPECT_EQ(model->ScDelay.SBeg, -1);
  EXPECT_EQ(model->ScDelay.SEnd, 1);
}

TEST(PoleZero, StabilityBeyondRounding) {
  struct TCase {
    const char* what;
    TModelPtr model;
    bool unstable;
  };
  TCase cases[] = {
      {"Sallen-Key fixture", LoadFixture("sallen_key.nwd"), false},
      {"worst-case fixture", LoadFixture("worst.nwd"), false},
      // Poles exactly on the imaginary axis, ±j/sqrt(LC): not beyond rounding.
      {"LC without losses", Circuit({L(1, 2, 10e-3), C(2, 0, 100e-9)}, 1, {2}), false},
      {"OP with positive feedback",
       Circuit({R(3, 2, 1000), R(2, 0, 1000), Op(2, 1, 3, 1E5, 10)}, 1, {3}), true},
  };
  for (const TCase& c : cases) {
    const auto pole = UnstablePole(AnalyseVariant(*c.model, 1));
    EXPECT_EQ(pole.has_value(), c.unstable) << c.what << (pole ? " pole " : "")
                                            << (pole ? pole->real() : 0);
  }
}

// Regression: the variants of a calculation are analysed each with its own value.
TEST(PoleZero, EachVariantHasItsOwnRoots) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  MakeVariable(*model, 2, {10e-9, 1e-6});
  ASSERT_TRUE(Computed(*model));
  const double expected[] = {-1E4, -1E5, -1E3};
  for (int v = 1; v <= 3; ++v) {
    EXPECT_TRUE(HoldsRoots(model->Roots[v - 1].Poles, {expected[v - 1]}, 1E-12, true))
        << "variant " << v << ": " << Text(model->Roots[v - 1].Poles);
  }
}

TEST(GroupDelay, RcLowPassAgainstItsFormula) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  ASSERT_TRUE(Computed(*model));
  const double rc = 1E-4;
  for (int k = 0; k <= model->NPkt; ++k) {
    const double w = 2 * kPi * model->Freq[k];
    const double expected = rc / (1 + std::pow(w * rc, 2));
    ASSERT_NEAR(model->Delay[CurveIndex(1, 1)].Data[k], expected, 1E-9 * expected)
        << "at " << model->Freq[k] << " Hz";
  }
  // 5 % added on each side of the curve's range.
  const TFreqData& curve = model->Delay[CurveIndex(1, 1)];
  const double margin = 0.05 * (curve.DMax - curve.DMin);
  EXPECT_DOUBLE_EQ(model->ScDelay.SBeg, curve.DMin - margin);
  EXPECT_DOUBLE_EQ(model->ScDelay.SEnd, curve.DMax + margin);
}

// −dφ/dω by central differences of the independent extended-precision solution (the sweep's
// rounding would swamp the small turn of the phase), at every tenth point of every curve.
TEST(GroupDelay, WorstCaseAgreesWithFiniteDifferences) {
  const TModelPtr model = LoadFixture("worst.nwd");
  ASSERT_TRUE(Computed(*model));
  const TCircuitModel& m = *model;
  constexpr double kStep = 1E-5;
  for (int v = 1; v <= m.VarCount + 1; ++v) {
    for (int k = 0; k <= m.NPkt; k += 10) {
      const double f = m.Freq[k];
      const auto below = reference::TNodeEquations(m, v, f * (1 - kStep)).Solve();
      const auto above = reference::TNodeEquations(m, v, f * (1 + kStep)).Solve();
      for (int o = 1; o <= m.ONodeCount; ++o) {
        const int node = m.OutNodes[o];
        const double turn = static_cast<double>(std::arg(above[node] / below[node]));
        const double difference = -turn / (2 * kPi * f * 2 * kStep);
        const double delay = m.Delay[CurveIndex(v, o)].Data[k];
        ASSERT_NEAR(delay, difference, 1E-6 * std::fabs(difference))
            << "variant " << v << " output " << o << " at " << f << " Hz";
      }
    }
  }
}

}  // namespace
