/*
 * Checks HouseholderSolve on small systems with known results, on zero columns, on no unknowns, on
 * random systems and on overflow. Each test fills a TSystem, whose arrays are used from index 1,
 * and passes its members to the solver. The solver overwrites A, so a test that needs the
 * equations afterwards keeps a copy.
 */
#include "core/householder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/core/circuit_builder.h"

namespace {

struct TSystem {
  TSysMatrix A{};
  TSysVector b{}, d{}, x{};
};

// Shifts the 0-based lists to the solver's 1-based indices; rhs needs an entry for each row, and
// whatever is not given stays zero.
TSystem Make(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs) {
  TSystem s;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) s.A[i + 1][j + 1] = rows[i][j];
    s.b[i + 1] = rhs[i];
  }
  return s;
}

TEST(HouseholderSolve, SmallSystemsAndTheirIntermediates) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> a;
    std::vector<double> b, x, d;
    double a11;  // A[1, 1] afterwards: u of the first reflection
  };
  // d takes the sign opposite to the diagonal element, and u is that element minus d, so nothing
  // cancels: 2 gives d = -2 and u = 4, -3 gives d = 3 and u = -6. A zero counts as positive:
  // column (0, 1) has length 1, so d = -1 and u = 1.
  const Case cases[] = {
      {"diagonal", {{2, 0}, {0, 2}}, {1, 0}, {0.5, 0}, {-2, -2}, 4},
      {"zero on the diagonal takes the positive sign", {{0, 1}, {1, 0}}, {1, 2}, {2, 1}, {-1, 1},
       1},
      {"negative diagonal", {{-3}}, {6}, {-2}, {3}, -6},
  };
  for (const Case& c : cases) {
    TSystem s = Make(c.a, c.b);
    const int n = static_cast<int>(c.b.size());
    ASSERT_TRUE(HouseholderSolve(n, n, s.A, s.b, s.d, s.x)) << c.what;
    for (int j = 1; j <= n; ++j) {
      EXPECT_DOUBLE_EQ(s.x[j], c.x[j - 1]) << c.what << " x" << j;
      EXPECT_DOUBLE_EQ(s.d[j], c.d[j - 1]) << c.what << " d" << j;
    }
    EXPECT_DOUBLE_EQ(s.A[1][1], c.a11) << c.what;
  }
}

TEST(HouseholderSolve, ZeroColumnIsReportedWhateverTheOthersHold) {
  for (int zero = 1; zero <= 3; ++zero) {
    std::vector<std::vector<double>> a = {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}};
    // Reflections leave a zero column exactly zero, so it is still found when it is the last one.
    for (auto& row : a) row[zero - 1] = 0;
    TSystem s = Make(a, {1, 2, 3});
    s.x[1] = s.x[2] = s.x[3] = 7;
    EXPECT_FALSE(HouseholderSolve(3, 3, s.A, s.b, s.d, s.x)) << "column " << zero;
    EXPECT_EQ(s.x[1], 7) << "x is not filled";
  }
}

TEST(HouseholderSolve, NoUnknownsIsSolved) {
  TSystem s;
  EXPECT_TRUE(HouseholderSolve(0, 0, s.A, s.b, s.d, s.x));
}

// The solution satisfies the equations it was given (checked on a copy of A and b): the residual
// is at rounding level relative to the sizes of A and x (the solver is backward stable).
TEST(HouseholderSolve, SolutionSatisfiesRandomSystems) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-1, 1);
  for (int trial = 0; trial < 50; ++trial) {
    // Orders 1 to 48, then 1 and 2 again.
    const int n = 1 + trial % 48;
    TSystem s;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) s.A[i][j] = value(rng);
      s.b[i] = value(rng);
    }
    const TSystem original = s;
    ASSERT_TRUE(HouseholderSolve(n, n, s.A, s.b, s.d, s.x));
    double normA = 0, normX = 0, residual = 0;
    for (int i = 1; i <= n; ++i) {
      double sum = 0, row = 0;
      for (int j = 1; j <= n; ++j) {
        sum += original.A[i][j] * s.x[j];
        row += std::abs(original.A[i][j]);
      }
      normA = std::max(normA, row);
      normX = std::max(normX, std::abs(s.x[i]));
      residual = std::max(residual, std::abs(sum - original.b[i]));
    }
    // The bound scales with the largest row sum of A and the largest element of x, so one factor,
    // about 45 times the double epsilon, serves every order.
    EXPECT_LT(residual, 1e-14 * normA * normX) << "n " << n;
  }
}

TEST(HouseholderSolve, OverflowEndsTheSolution) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
  };
  // 1e200 squared is 1e400, beyond the double range of about 1.8e308. In the second case the
  // square, 1e-300, is still above zero, so the column does not count as zero, and the overflow
  // comes from dividing 1e300 by 1e-150.
  const Case cases[] = {
      {"sum of squares", {{1e200}}, {1}},
      {"nearly singular", {{1e-150, 0}, {0, 1}}, {1e300, 1}},
  };
  for (const Case& c : cases) {
    TSystem s = Make(c.a, c.b);
    const int n = static_cast<int>(c.b.size());
    EXPECT_EQ(FaultOf([&] { HouseholderSolve(n, n, s.A, s.b, s.d, s.x); }), "Gleitkommaüberlauf")
        << c.what;
  }
}

}  // namespace
