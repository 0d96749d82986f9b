#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/exact_network.h"
#include "tests/core/random_circuit.h"

// The calculation (sparse pivoting solver, variants on several cores) against the exact network
// in extended precision: every point of every variant and output to 1E-12 of |H|, or 1E-11 for
// the random circuits, whose admittances differ by up to 1E5, so that their worst points lose a
// digit more. A node that the signal does not reach may hold rounding noise of the circuit's
// largest voltage.

namespace {

using reference::Complex;
using reference::Real;

void ExpectExact(TCircuitModel& model, const std::string& name, Real tolerance = 1e-12L) {
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(model, sink)) << name;
  for (int v = 1; v <= model.VarCount + 1; ++v) {
    const reference::TExactNetwork exact(model, v);
    for (int k = 0; k <= model.NPkt; ++k) {
      const std::vector<Complex> volts = exact.At(model.Freq[k]).v;
      Real largest = 0;
      for (const Complex& volt : volts) largest = std::max(largest, std::abs(volt));
      for (int o = 1; o <= model.ONodeCount; ++o) {
        const int c = CurveIndex(v, o);
        const Complex expected = volts[static_cast<std::size_t>(model.OutNodes[o])];
        const Complex h(model.Real[c].Data[k], model.Imag[c].Data[k]);
        ASSERT_LE(std::abs(h - expected), tolerance * std::abs(expected) + 1e-15L * largest)
            << name << " variant " << v << " output " << o << " at " << model.Freq[k]
            << " Hz: " << h << " vs " << expected;
      }
    }
  }
}

TEST(SweepAccuracy, WorstCaseFixtureIsExact) {
  const TModelPtr model = LoadFixture("worst.nwd");
  ASSERT_EQ(model->PartCount, 50);
  ASSERT_EQ(model->NewVarCount, 20);
  ExpectExact(*model, "worst.nwd");
}

TEST(SweepAccuracy, SmallCircuitsAreExact) {
  std::vector<std::pair<const char*, TModelPtr>> cases;
  cases.emplace_back("low-pass", Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}));
  cases.emplace_back("inverting amplifier",
                     Circuit({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3)}, 1, {3}));
  cases.emplace_back("input not the largest node",
                     Circuit({R(3, 2, 470), L(2, 1, 0.01), C(1, 0, 1e-6)}, 2, {1, 3}));
  cases.emplace_back("three RC stages",
                     Circuit({R(1, 2, 1000), C(2, 0, 1e-7), R(2, 3, 1000), C(3, 0, 1e-7),
                              R(3, 4, 1000), C(4, 0, 1e-7)},
                             1, {2, 3, 4}));
  cases.emplace_back("linear scale", Circuit({R(1, 2, 1000), C(2, 0, 100e-9), L(2, 3, 0.1),
                                              R(3, 0, 50)},
                                             1, {2, 3}));
  cases.back().second->ScFreq = {true, TScaleMode::scLin, 50, 20000};
  cases.emplace_back("variable capacitor", Circuit({R(1, 2, 1000), C(2, 0, 100e-9),
                                                    R(2, 3, 1000), C(3, 0, 100e-9)},
                                                   1, {3}));
  MakeVariable(*cases.back().second, 2, {1e-9, 10e-9, 1e-6});
  // Pivots chosen for the middle of the range do not hold at its ends: 1 Hz to 1 GHz.
  cases.emplace_back("nine decades", Circuit({R(1, 2, 1), C(2, 0, 1e-3), L(2, 3, 1e-6),
                                              R(3, 0, 1e6), C(3, 0, 1e-12)},
                                             1, {2, 3}));
  cases.back().second->ScFreq = {true, TScaleMode::scLog, 1, 1e9};
  for (auto& [name, model] : cases) ExpectExact(*model, name);
}

TEST(SweepAccuracy, RandomCircuitsAreExact) {
  TRandomCircuit random(20240611);
  for (int i = 0; i < 60; ++i) {
    ExpectExact(*random.Next(), "random " + std::to_string(i), 1e-11L);
  }
}

}  // namespace
