/*
 * Runs Calculate on a circuit, computes the same circuit with plain::Run, and compares the
 * frequencies and every output curve of every variant. The circuits come from a fixture, a
 * hand-written list and a seeded generator, and all pass through ExpectSameAsPlain. Calculate has
 * to come first, because the comparison reads the results it leaves in the model.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/plain_reference.h"
#include "tests/core/random_circuit.h"

// The fast path (lane-batched sparse solver, variants on several cores) against the plain
// algorithm: the results must have the same bits.

namespace {

// Compares bit patterns, as == would accept 0.0 for -0.0 and reject two identical NaNs. A failed
// ASSERT_EQ leaves only this helper, so the caller goes on to its next value.
void ExpectSameBits(double expected, double actual, const std::string& where) {
  ASSERT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(actual))
      << where << ": plain " << expected << ", fast " << actual;
}

void ExpectSameAsPlain(TCircuitModel& model, const std::string& name) {
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(model, sink)) << name;
  const plain::Sweep ref = plain::Run(model, model.VarCount);
  ASSERT_TRUE(ref.solved) << name;
  for (int k = 0; k <= model.NPkt; ++k) ExpectSameBits(ref.freq[k], model.Freq[k], name);
  // Variant 1 is the circuit as built and the alternatives follow it, hence VarCount + 1; the
  // points run from 0 to NPkt inclusive.
  for (int v = 1; v <= model.VarCount + 1; ++v) {
    for (int o = 1; o <= model.ONodeCount; ++o) {
      const int c = CurveIndex(v, o);
      for (int k = 0; k <= model.NPkt; ++k) {
        const std::string where = name + " variant " + std::to_string(v) + " output " +
                                  std::to_string(o) + " point " + std::to_string(k);
        ExpectSameBits(ref.real[c][k], model.Real[c].Data[k], where + " re");
        ExpectSameBits(ref.imag[c][k], model.Imag[c].Data[k], where + " im");
      }
    }
  }
}

TEST(FastPath, WorstCaseFixtureHasThePlainBits) {
  const TModelPtr model = LoadFixture("worst.nwd");
  ASSERT_EQ(model->PartCount, 50);
  ASSERT_EQ(model->NewVarCount, 20);
  ExpectSameAsPlain(*model, "worst.nwd");
}

TEST(FastPath, SmallCircuitsHaveThePlainBits) {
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
  // Reaches the case just added through back(), so it has to stay directly behind its
  // emplace_back.
  cases.back().second->ScFreq = {true, TScaleMode::scLin, 50, 20000};
  cases.emplace_back("variable capacitor", Circuit({R(1, 2, 1000), C(2, 0, 100e-9),
                                                    R(2, 3, 1000), C(3, 0, 100e-9)},
                                                   1, {3}));
  // Variant 1 keeps the 100 nF of the second part; variants 2 to 4 take 1 nF, 10 nF and 1 µF.
  MakeVariable(*cases.back().second, 2, {1e-9, 10e-9, 1e-6});
  for (auto& [name, model] : cases) ExpectSameAsPlain(*model, name);
}

TEST(FastPath, RandomCircuitsHaveThePlainBits) {
  // The fixed seed and the index in the name let a failing circuit be found again.
  TRandomCircuit random(20240611);
  for (int i = 0; i < 60; ++i) ExpectSameAsPlain(*random.Next(), "random " + std::to_string(i));
}

}  // namespace
