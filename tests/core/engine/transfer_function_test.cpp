#include "core/engine/transfer_function.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine/network.h"
#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"

namespace {

bool Computed(TCircuitModel& model) {
  TRecordingSink sink;
  return Calculate(model, sink);
}

// The function performs the sweep's operations, so at a sweep frequency it must give the stored
// curves to the last bit, one frequency at a time and in full batches alike.
TEST(TransferFunction, GivesTheSweepsBitsAtItsFrequencies) {
  std::vector<TCircuitCase<int>> cases;  // expected: the variant to compare
  cases.push_back({"RC low-pass", Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}), 1});
  cases.push_back({"inverting amplifier, both nodes",
                   Circuit({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3, 1E5, 10)}, 1, {3, 2}), 1});
  cases.push_back({"worst case, first variant", LoadFixture("worst.nwd"), 1});
  cases.push_back({"worst case, last variant", LoadFixture("worst.nwd"), 21});
  for (auto& c : cases) {
    TCircuitModel& m = *c.model;
    ASSERT_TRUE(Computed(m)) << c.what;
    const int v = c.expected;
    TTransferFunction h(m, v);
    ASSERT_TRUE(h.Valid()) << c.what;
    EXPECT_EQ(h.OutputCount(), m.ONodeCount) << c.what;
    for (int first = 0; first <= m.NPkt; first += TTransferFunction::kBatch) {
      const int count = std::min(TTransferFunction::kBatch, m.NPkt + 1 - first);
      TResponse batch[TTransferFunction::kBatch];
      bool solved[TTransferFunction::kBatch];
      h.Evaluate(&m.Freq[first], count, batch, solved);
      for (int l = 0; l < count; ++l) {
        const int k = first + l;
        TResponse one;
        ASSERT_TRUE(h.Evaluate(m.Freq[k], one)) << c.what << " at point " << k;
        ASSERT_TRUE(solved[l]) << c.what << " at point " << k;
        for (int o = 1; o <= m.ONodeCount; ++o) {
          const int curve = CurveIndex(v, o);
          EXPECT_EQ(one[o - 1].real(), m.Real[curve].Data[k]) << c.what << " at point " << k;
          EXPECT_EQ(one[o - 1].imag(), m.Imag[curve].Data[k]) << c.what << " at point " << k;
          EXPECT_EQ(batch[l][o - 1], one[o - 1]) << c.what << " at point " << k;
        }
      }
    }
  }
}

// Node 3 is a coil and a capacitor to ground, coupled to nothing: at 1000 Hz, where both terms
// are exactly 1 mS, its row is zero. Node 2 halves the input at any frequency.
TModelPtr TankSingularAt1kHz() {
  return Circuit({R(1, 2, 1000), R(2, 0, 1000), L(3, 0, KL), C(3, 0, KC)}, 1, {2});
}

TEST(TransferFunction, SingularOrFaultyFrequencyFailsOnlyItself) {
  TModelPtr model = TankSingularAt1kHz();
  TTransferFunction h(*model, 1);
  ASSERT_TRUE(h.Valid());
  const double f[] = {999, 1000, 1001, 0};
  TResponse out[4];
  bool solved[4];
  h.Evaluate(f, 4, out, solved);
  EXPECT_TRUE(solved[0]);
  EXPECT_FALSE(solved[1]);  // singular
  EXPECT_TRUE(solved[2]);
  EXPECT_FALSE(solved[3]);  // 0 Hz divides by zero, and raises nothing here
  EXPECT_EQ(out[0][0], std::complex<double>(0.5, 0));
  EXPECT_EQ(out[2][0], std::complex<double>(0.5, 0));
  TResponse one;
  EXPECT_FALSE(h.Evaluate(1000, one));
  EXPECT_TRUE(h.Evaluate(1001, one));
  EXPECT_EQ(one, out[2]);
}

TEST(TransferFunction, CircuitsWithoutAFunctionAreNotValid) {
  const auto lowPass = [] { return Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}); };
  struct Case {
    const char* what;
    TModelPtr model;
    int variant;
  };
  std::vector<Case> cases;
  cases.push_back({"output at the input node", Circuit({R(1, 2, 1000)}, 1, {1}), 1});
  cases.push_back({"resistor of 0", Circuit({R(1, 2, 0), C(2, 0, 1e-9)}, 1, {2}), 1});
  cases.push_back({"variant 0", lowPass(), 0});
  cases.push_back({"variant without a variable part", lowPass(), 2});
  TModelPtr stepped = lowPass();
  MakeVariable(*stepped, 2, {1e-9, 0.0});
  cases.push_back({"variant beyond the alternatives", std::move(stepped), 4});
  TModelPtr zeroCoil = Circuit({R(1, 2, 1000), L(2, 0, 1e-3)}, 1, {2});
  MakeVariable(*zeroCoil, 2, {0.0});
  cases.push_back({"variable coil of 0", std::move(zeroCoil), 2});
  for (const Case& c : cases) {
    TTransferFunction h(*c.model, c.variant);
    EXPECT_FALSE(h.Valid()) << c.what;
    TResponse out;
    EXPECT_FALSE(h.Evaluate(1000, out)) << c.what;
  }
  // The last alternative of a model that was never calculated is there.
  TModelPtr model = lowPass();
  MakeVariable(*model, 2, {1e-9, 2e-9});
  EXPECT_TRUE(TTransferFunction(*model, 3).Valid());
}

}  // namespace
