/*
 * Checks a state-space form A, B, C, D against the poles, zeros and gain it was built from. Each
 * case's roots go through RealizeTransferFunction, then both forms are evaluated at the same
 * complex s and compared. Root sets that cannot be realized must come back without a value.
 */
#include "core/analysis/state_realization.h"

#include <gtest/gtest.h>

#include <Eigen/LU>
#include <complex>
#include <vector>

#include "tests/case_name.h"

namespace {

using TComplexD = std::complex<double>;

struct TRealizationCase {
  const char* what;
  // Braced in the order poles, zeros, gain.
  TOutputRoots roots;
};

void PrintTo(const TRealizationCase& c, std::ostream* os) { *os << c.what; }

TComplexD TransferFunction(const TOutputRoots& r, TComplexD s) {
  TComplexD h = r.Gain;
  for (const TRoot& z : r.Zeros) h *= s - z;
  for (const TRoot& p : r.Poles) h /= s - p;
  return h;
}

// Evaluates C·(s·I − A)⁻¹·B + D by solving for x instead of inverting. s must not be a pole, or
// the matrix is singular; without poles it is 0×0 and D alone remains.
TComplexD StateResponse(const TStateRealization& sys, TComplexD s) {
  const Eigen::Index n = sys.A.rows();
  const Eigen::MatrixXcd m = s * Eigen::MatrixXcd::Identity(n, n) - sys.A.cast<TComplexD>();
  const Eigen::VectorXcd x = m.partialPivLu().solve(sys.B.cast<TComplexD>());
  return (sys.C.cast<TComplexD>() * x)(0) + sys.D;
}

std::vector<TRealizationCase> RealizationCases() {
  return {
      {"complex zeros over real poles", {{-1, -2, -3}, {{-1, 2}, {-1, -2}}, 2}},
      {"pair and real pole, zero right", {{{-1, 1}, {-1, -1}, -5}, {3}, -4}},
      {"double pole", {{-2, -2}, {}, 4}},
      {"band-pass with zeros at 0", {{{-1, 10}, {-1, -10}}, {0, 0}, 1}},
      {"integrator and fast pole", {{0, -1E6}, {-1E3}, 1E6}},
      {"straight through", {{-1, -1E4}, {-10, -1E5}, 0.5}},
      {"no poles", {{}, {}, 3}},
      {"pairs of both", {{{-1, 3}, {-1, -3}, {-2, 1}, {-2, -1}}, {{0, 2}, {0, -2}}, 7}},
  };
}

class StateRealization : public testing::TestWithParam<TRealizationCase> {};

// The state equations give the transfer function they were made from, at points near and far
// from its roots.
TEST_P(StateRealization, ReproducesTheTransferFunction) {
  const TOutputRoots& roots = GetParam().roots;
  const auto system = RealizeTransferFunction(roots);
  ASSERT_TRUE(system.has_value());
  EXPECT_EQ(system->A.rows(), static_cast<Eigen::Index>(roots.Poles.size()));
  for (const TComplexD s : {TComplexD{0.3, 0.1}, TComplexD{0, 2}, TComplexD{-0.5, 7}, TComplexD{100, 1E3},
                          TComplexD{2E5, -3E6}}) {
    const TComplexD expected = TransferFunction(roots, s);
    // The absolute floor is needed where the response vanishes: s = 2j is a zero of "pairs of
    // both", so expected is 0 and a purely relative bound would demand exact equality.
    EXPECT_LE(std::abs(StateResponse(*system, s) - expected), 1E-12 * std::abs(expected) + 1E-15)
        << "s = " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Roots, StateRealization, testing::ValuesIn(RealizationCases()),
                         TCaseName());

// More zeros than poles (a Dirac in the step response) or a complex root without its conjugate
// has no realization.
TEST(StateRealizationRefused, NotProperOrUnpaired) {
  EXPECT_FALSE(RealizeTransferFunction({{-1}, {-2, -3}, 1}).has_value());
  // One pole and no zeros is proper, so only the missing −1 − j is left to refuse.
  EXPECT_FALSE(RealizeTransferFunction({{{-1, 1}}, {}, 1}).has_value());
}

}  // namespace
