#include "core/engine/pencil_lu.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/engine/eigen_refinement.h"
#include "tests/case_name.h"

// The sparse LU of the pencil against Eigen's dense LU, and the eigenvalues refined through it
// against pencils whose eigenvalues are exact by construction.

namespace {

using TComplex = std::complex<double>;
using TVector = std::vector<TComplex>;
using TLongComplex = std::complex<long double>;
using Eigen::MatrixXd;

// Deterministic on every standard library, unlike the distributions of <random>.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  std::uint64_t Next() {
    std::uint64_t z = state_ += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Uniform(double a, double b) { return a + (b - a) * Uniform(); }
  bool Chance(double p) { return Uniform() < p; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  TComplex Complex() { return {Uniform(-1, 1), Uniform(-1, 1)}; }

 private:
  std::uint64_t state_;
};

Eigen::MatrixXcd At(const MatrixXd& G, const MatrixXd& C, TComplex sigma) {
  return G.cast<TComplex>() + sigma * C.cast<TComplex>();
}

// Eigen's dense LU in extended precision: its partial pivoting is not invariant under the
// scaling of rows or columns, whose spread here costs it digits a double would not have. The
// rows are first brought to a largest element near 1, which leaves the solution as it is.
Eigen::VectorXcd OracleSolve(const Eigen::MatrixXcd& a, const Eigen::VectorXcd& b) {
  using TLongMatrix = Eigen::Matrix<TLongComplex, Eigen::Dynamic, Eigen::Dynamic>;
  using TLongVector = Eigen::Matrix<TLongComplex, Eigen::Dynamic, 1>;
  TLongMatrix al = a.cast<TLongComplex>();
  TLongVector bl = b.cast<TLongComplex>();
  for (Eigen::Index i = 0; i < a.rows(); ++i) {
    const double largest = a.row(i).cwiseAbs().maxCoeff();
    if (!(largest > 0)) continue;
    const long double s = std::ldexp(1.0L, -std::ilogb(largest));
    al.row(i) *= s;
    bl(i) *= s;
  }
  const TLongVector x = Eigen::PartialPivLU<TLongMatrix>(al).solve(bl);
  return x.cast<TComplex>();
}

double RelativeError(const TVector& x, const Eigen::VectorXcd& expected) {
  double error = 0, size = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto e = static_cast<Eigen::Index>(i);
    error = std::max(error, std::abs(x[i] - expected(e)));
    size = std::max(size, std::abs(expected(e)));
  }
  return error / size;
}

using TWords = std::array<std::uint64_t, 2>;
using TBits = std::vector<TWords>;

TWords BitsOf(TComplex z) { return std::bit_cast<TWords>(z); }

TBits Bits(const TVector& x) {
  TBits bits;
  for (const TComplex& v : x) bits.push_back(BitsOf(v));
  return bits;
}

TVector RandomVector(TRandom& random, int n) {
  TVector b(static_cast<std::size_t>(n));
  for (TComplex& v : b) v = random.Complex();
  return b;
}

std::string Text(TComplex z) {
  return "(" + std::to_string(z.real()) + ", " + std::to_string(z.imag()) + ")";
}

// ---------------------------------------------------------------------------------------------
// Random pencils

struct TRandomPencilCase {
  int n;
  double density;
  std::uint64_t seed;
  TComplex reference;
};

void PrintTo(const TRandomPencilCase& c, std::ostream* os) {
  *os << "n " << c.n << " density " << c.density << " seed " << c.seed;
}

struct TPencil {
  MatrixXd G, C;
};

// Row i of P·(D_G + σ·D_C + R_G + σ·R_C), scaled by its own decade: D_G and D_C are positive
// diagonals over six decades each (one of them 0 in some rows: a node without capacitance, or
// one with nothing else), the off-diagonal R at most 0.45 of the row's diagonal, G and C alike.
// For Re σ ≥ 0 the diagonal's |d_g + σ·d_c| ≥ max(d_g, |σ|·d_c), so the matrix stays strictly
// dominant and well-conditioned; the row permutation P moves the dominant elements off the
// diagonal and the scales of G against C in each row move them between columns' largest, so that
// the pivots must be searched for.
TPencil RandomPencil(const TRandomPencilCase& c) {
  TRandom random(c.seed);
  const int n = c.n;
  MatrixXd g = MatrixXd::Zero(n, n), k = MatrixXd::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    const double kind = random.Uniform();
    const double dg = kind < 0.15 ? 0 : std::pow(10.0, random.Uniform(-3, 3));
    const double dc = kind > 0.85 ? 0 : std::pow(10.0, random.Uniform(-3, 3));
    g(i, i) = dg;
    k(i, i) = dc;
    double sumG = 0, sumC = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      if (dg > 0 && random.Chance(c.density)) sumG += std::fabs(g(i, j) = random.Uniform(-1, 1));
      if (dc > 0 && random.Chance(c.density)) sumC += std::fabs(k(i, j) = random.Uniform(-1, 1));
    }
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      if (sumG > 0) g(i, j) *= 0.45 * dg / sumG;
      if (sumC > 0) k(i, j) *= 0.45 * dc / sumC;
    }
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i;
  for (int i = n - 1; i > 0; --i) std::swap(order[i], order[random.Below(i + 1)]);
  TPencil p{MatrixXd::Zero(n, n), MatrixXd::Zero(n, n)};
  for (int i = 0; i < n; ++i) {
    const double scale = std::pow(10.0, random.Uniform(-8, 8));
    p.G.row(order[i]) = scale * g.row(i);
    p.C.row(order[i]) = scale * k.row(i);
  }
  return p;
}

// The imaginary axis over twelve decades in quarter decades, so that the points fall on both
// sides of the decades' bounds, and points off the axis in the right half-plane, real ones too.
std::vector<TComplex> RightHalfPlanePoints() {
  std::vector<TComplex> points;
  for (int k = -24; k <= 24; ++k) points.emplace_back(0, std::pow(10.0, k / 4.0));
  for (int k = -12; k <= 12; ++k) {
    for (const double angle : {0.0, 0.3, 1.2, -0.7, -1.5}) {
      points.push_back(std::polar(std::pow(10.0, k / 2.0), angle));
    }
  }
  return points;
}

class PencilLuRandomTest : public ::testing::TestWithParam<TRandomPencilCase> {};

TEST_P(PencilLuRandomTest, SolvesAsTheDenseLuDoes) {
  const TRandomPencilCase& c = GetParam();
  const TPencil p = RandomPencil(c);
  TPencilLu lu;
  lu.Prepare(p.G, p.C, c.reference);
  ASSERT_EQ(lu.Size(), c.n);
  TRandom random(c.seed + 1000);
  for (const TComplex sigma : RightHalfPlanePoints()) {
    SCOPED_TRACE("at sigma " + Text(sigma));
    ASSERT_EQ(lu.Factor(sigma), TPencilLu::TFactor::Done);
    const Eigen::MatrixXcd a = At(p.G, p.C, sigma);
    const TVector b = RandomVector(random, c.n);
    const Eigen::VectorXcd eb = Eigen::Map<const Eigen::VectorXcd>(b.data(), c.n);
    TVector x(b.size()), y(b.size());
    lu.Solve(b.data(), x.data());
    lu.SolveTransposed(b.data(), y.data());
    EXPECT_LE(RelativeError(x, OracleSolve(a, eb)), 1E-13);
    EXPECT_LE(RelativeError(y, OracleSolve(a.transpose(), eb)), 1E-13);
    // In place: the same bits.
    TVector inPlace = b;
    lu.Solve(inPlace.data(), inPlace.data());
    EXPECT_EQ(Bits(inPlace), Bits(x));
    inPlace = b;
    lu.SolveTransposed(inPlace.data(), inPlace.data());
    EXPECT_EQ(Bits(inPlace), Bits(y));
  }
}

INSTANTIATE_TEST_SUITE_P(
    PencilLu, PencilLuRandomTest,
    ::testing::Values(TRandomPencilCase{1, 1.0, 1, {0, 1}}, TRandomPencilCase{2, 0.3, 2, {0, 1}},
                      TRandomPencilCase{3, 0.3, 3, {0, 1E3}}, TRandomPencilCase{5, 0.2, 4, {0, 1}},
                      TRandomPencilCase{8, 0.3, 5, {0, 1E-3}},
                      TRandomPencilCase{12, 0.1, 6, {0, 1}},
                      TRandomPencilCase{20, 0.05, 7, {0, 1E6}},
                      TRandomPencilCase{25, 0.3, 8, {0, 1}}, TRandomPencilCase{40, 0.03, 9, {0, 1}},
                      TRandomPencilCase{40, 0.15, 10, {0, 1E-6}},
                      TRandomPencilCase{40, 0.3, 11, {0, 1}}),
    TCaseName());

// Regression: the rows were scaled once, at the reference, and a row whose C leads there (row 4
// here: C about 6E7, G about 2E3) is four decades smaller than the others at σ = 1E-4·j; pivots
// judged by those scales lost the four decades on a matrix of condition about 4. The rows are
// now scaled at each σ.
TEST(PencilLu, RowsAreScaledAtEachSigma) {
  const TPencil p = RandomPencil({5, 0.3, 130, {0, 1}});
  const TVector b(5, 1.0);
  const Eigen::VectorXcd eb = Eigen::Map<const Eigen::VectorXcd>(b.data(), 5);
  for (const TComplex sigma : {TComplex(0, 1E-4), TComplex(1E-4, 0)}) {
    SCOPED_TRACE("at sigma " + Text(sigma));
    const Eigen::VectorXcd expected = OracleSolve(At(p.G, p.C, sigma), eb);
    for (const TComplex reference : {sigma, TComplex(0, 1)}) {
      TPencilLu lu;
      lu.Prepare(p.G, p.C, reference);
      ASSERT_EQ(lu.Factor(sigma), TPencilLu::TFactor::Done);
      TVector x(5);
      lu.Solve(b.data(), x.data());
      EXPECT_LE(RelativeError(x, expected), 1E-14) << "prepared for " << Text(reference);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Small pencils whose good pivots change with σ

struct TSmallPencilCase {
  const char* what;
  MatrixXd G, C;
  std::vector<TComplex> points;
};

void PrintTo(const TSmallPencilCase& c, std::ostream* os) { *os << c.what; }

// x = A⁻¹·b by Cramer's rule in extended precision, for sizes 2 and 3.
std::vector<TLongComplex> CramerSolve(const MatrixXd& G, const MatrixXd& C, TComplex sigma,
                                      const TVector& b, bool transposed) {
  const int n = static_cast<int>(G.rows());
  const TLongComplex s(sigma.real(), sigma.imag());
  std::vector<TLongComplex> a(static_cast<std::size_t>(n * n));
  const auto at = [&](int i, int j) -> TLongComplex& {
    return a[static_cast<std::size_t>(i * n + j)];
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int r = transposed ? j : i, c = transposed ? i : j;
      at(i, j) = static_cast<long double>(G(r, c)) + s * static_cast<long double>(C(r, c));
    }
  }
  const auto det = [&]() -> TLongComplex {
    if (n == 2) return at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0);
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
  };
  const TLongComplex d = det();
  std::vector<TLongComplex> x(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    std::vector<TLongComplex> column(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      column[i] = at(i, j);
      at(i, j) = TLongComplex(b[i].real(), b[i].imag());
    }
    x[j] = det() / d;
    for (int i = 0; i < n; ++i) at(i, j) = column[i];
  }
  return x;
}

MatrixXd Matrix(int n, std::initializer_list<double> values) {
  MatrixXd m(n, n);
  auto v = values.begin();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m(i, j) = *v++;
  }
  return m;
}

std::vector<TComplex> ImaginaryAxis(int fromDecade, int toDecade) {
  std::vector<TComplex> points;
  for (int k = 4 * fromDecade; k <= 4 * toDecade; ++k) {
    points.emplace_back(0, std::pow(10.0, k / 4.0));
  }
  return points;
}

std::vector<TSmallPencilCase> SmallPencils() {
  std::vector<TSmallPencilCase> cases;
  // [[σ, 1], [1, 1]]: at small |σ| the pivot σ is tiny beside the 1 below it, at large |σ| the 1
  // below is tiny beside σ; either order at the wrong end loses all digits.
  std::vector<TComplex> both = ImaginaryAxis(-8, 8);
  for (const TComplex z : {TComplex(1E-7, 1E-7), TComplex(1E7, -3E6), TComplex(-0.5, 0.5)}) {
    both.push_back(z);
  }
  cases.push_back({"sigma against 1", Matrix(2, {0, 1, 1, 1}), Matrix(2, {1, 0, 0, 0}), both});
  // [[σ − 2, 1], [1, 1]]: the decade's first pivot σ − 2 vanishes at σ = 2 and is tiny nearby.
  std::vector<TComplex> near2;
  for (const double d : {0.0, 1E-15, -1E-12, 1E-9, -1E-6, 1E-4, 1E-3, -0.01, 0.1, 0.5}) {
    near2.emplace_back(2 + d, 0);
    near2.emplace_back(2, d);
    near2.emplace_back(2 + d, d);
  }
  cases.push_back(
      {"pivot vanishing at 2", Matrix(2, {-2, 1, 1, 1}), Matrix(2, {1, 0, 0, 0}), near2});
  // [[σ, 1, 0], [1, 0, σ], [0, σ, 1]], det = −(σ³ + 1): the 1 elements lead at small |σ|, the σ
  // ones at large, and the middle diagonal is structurally empty.
  std::vector<TComplex> three = ImaginaryAxis(-6, 6);
  for (const TComplex z : {TComplex(0.5, 0.5), TComplex(2, 1), TComplex(-0.3, 1E-3)}) {
    three.push_back(z);
  }
  cases.push_back({"three by three, order turning over", Matrix(3, {0, 1, 0, 1, 0, 0, 0, 0, 1}),
                   Matrix(3, {1, 0, 0, 0, 0, 1, 0, 1, 0}), three});
  return cases;
}

class PencilLuSmallTest : public ::testing::TestWithParam<TSmallPencilCase> {};

TEST_P(PencilLuSmallTest, ExactAtEveryPoint) {
  const TSmallPencilCase& c = GetParam();
  TPencilLu lu;
  lu.Prepare(c.G, c.C, {0, 1});
  const int n = lu.Size();
  TRandom random(77);
  for (const TComplex sigma : c.points) {
    SCOPED_TRACE("at sigma " + Text(sigma));
    ASSERT_EQ(lu.Factor(sigma), TPencilLu::TFactor::Done);
    const TVector b = RandomVector(random, n);
    for (const bool transposed : {false, true}) {
      TVector x(b.size());
      if (transposed) {
        lu.SolveTransposed(b.data(), x.data());
      } else {
        lu.Solve(b.data(), x.data());
      }
      const std::vector<TLongComplex> exact = CramerSolve(c.G, c.C, sigma, b, transposed);
      long double error = 0, size = 0;
      for (int i = 0; i < n; ++i) {
        error = std::max(error, std::abs(TLongComplex(x[i].real(), x[i].imag()) - exact[i]));
        size = std::max(size, std::abs(exact[i]));
      }
      EXPECT_LE(error / size, 4E-15L) << (transposed ? "transposed" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PencilLu, PencilLuSmallTest, ::testing::ValuesIn(SmallPencils()),
                         TCaseName());

// The solution's bits at each point from a fresh factorisation, and then after every other point
// in one order and in the reverse: the pivots come from σ and the pencil, never from history.
TEST(PencilLu, ResultDependsOnlyOnSigma) {
  std::vector<TSmallPencilCase> cases = SmallPencils();
  const TPencil sparse = RandomPencil({20, 0.2, 42, {0, 1}});
  cases.push_back({"random", sparse.G, sparse.C, RightHalfPlanePoints()});
  for (const TSmallPencilCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TComplex> points = c.points;
    // Interleave far and near points so that each decade's plan and a point's own follow each
    // other.
    TRandom shuffle(5);
    for (std::size_t i = points.size() - 1; i > 0; --i) {
      std::swap(points[i],
                points[static_cast<std::size_t>(shuffle.Below(static_cast<int>(i + 1)))]);
    }
    const int n = static_cast<int>(c.G.rows());
    TRandom random(9);
    const TVector b = RandomVector(random, n);
    const auto solve = [&](TPencilLu& lu, TComplex sigma) {
      TVector x(b.size()), y(b.size());
      EXPECT_EQ(lu.Factor(sigma), TPencilLu::TFactor::Done);
      lu.Solve(b.data(), x.data());
      lu.SolveTransposed(b.data(), y.data());
      x.insert(x.end(), y.begin(), y.end());
      return Bits(x);
    };
    std::vector<TBits> fresh;
    for (const TComplex sigma : points) {
      TPencilLu lu;
      lu.Prepare(c.G, c.C, {0, 1});
      fresh.push_back(solve(lu, sigma));
    }
    TPencilLu lu;
    lu.Prepare(c.G, c.C, {0, 1});
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(solve(lu, points[i]), fresh[i]) << "forward, at " << Text(points[i]);
    }
    for (std::size_t i = points.size(); i-- > 0;) {
      EXPECT_EQ(solve(lu, points[i]), fresh[i]) << "backward, at " << Text(points[i]);
    }
  }
}

// Without the check the decade's order stays unless a pivot is exactly 0; at σ = 2 the decade's
// first pivot is exactly 0, so the pivots are chosen afresh and the result is still exact.
TEST(PencilLu, UncheckedFactorChoosesAfreshAtAZeroPivot) {
  const MatrixXd G = Matrix(2, {-2, 1, 1, 1}), C = Matrix(2, {1, 0, 0, 0});
  TPencilLu lu;
  lu.Prepare(G, C, {0, 1});
  ASSERT_EQ(lu.Factor({2, 0}, false), TPencilLu::TFactor::Done);
  const TVector b = {1.0, 0.0};
  TVector x(2);
  lu.Solve(b.data(), x.data());
  // det = σ − 3 = −1: x = (−1, 1).
  EXPECT_EQ(x[0], TComplex(-1, 0));
  EXPECT_EQ(x[1], TComplex(1, 0));
}

// ---------------------------------------------------------------------------------------------
// Singular and not finite pencils

struct TFaultCase {
  const char* what;
  MatrixXd G, C;
  TPencilLu::TFactor expected;
};

void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.what; }

std::vector<TFaultCase> FaultCases() {
  using F = TPencilLu::TFactor;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const MatrixXd g = Matrix(3, {2, 1, 0, 1, 3, 1, 0, 1, 4});
  const MatrixXd c = Matrix(3, {1, 0, 0, 0, 1, -1, 0, -1, 1});
  std::vector<TFaultCase> cases;
  MatrixXd eg = g, ec = c;
  eg.row(1).setZero();
  ec.row(1).setZero();
  cases.push_back({"empty row", eg, ec, F::Singular});
  eg = g;
  ec = c;
  eg.col(2).setZero();
  ec.col(2).setZero();
  cases.push_back({"empty column", eg, ec, F::Singular});
  eg = g;
  ec = c;
  eg.row(2) = eg.row(0);
  ec.row(2) = ec.row(0);
  cases.push_back({"two equal rows", eg, ec, F::Singular});
  eg.row(2) = -4 * eg.row(0);
  ec.row(2) = -4 * ec.row(0);
  cases.push_back({"a row -4 times another", eg, ec, F::Singular});
  // Rows 0 and 2 have elements only in column 1.
  cases.push_back({"two rows on one column", Matrix(3, {0, 1, 0, 1, 1, 1, 0, 2, 0}),
                   Matrix(3, {0, 0.5, 0, 0, 1, 0, 0, -1, 0}), F::Singular});
  const auto with = [&](const char* what, bool inG, int i, int j, double v) {
    MatrixXd fg = g, fc = c;
    (inG ? fg : fc)(i, j) = v;
    cases.push_back({what, fg, fc, F::NotFinite});
  };
  with("infinite element of G", true, 1, 1, inf);
  with("NaN element of G", true, 0, 1, nan);
  with("infinite element of C", false, 2, 2, -inf);
  with("NaN element of C", false, 0, 2, nan);
  with("NaN where G and C were empty", true, 2, 0, nan);
  return cases;
}

class PencilLuFaultTest : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(PencilLuFaultTest, RefusesEveryPoint) {
  const TFaultCase& c = GetParam();
  for (const TComplex reference : {TComplex(0, 1), TComplex(0, 0)}) {
    TPencilLu lu;
    lu.Prepare(c.G, c.C, reference);
    for (const TComplex sigma :
         {TComplex(0, 1E-6), TComplex(0, 1), TComplex(0, 1E6), TComplex(3, -2), TComplex(0, 0)}) {
      EXPECT_EQ(lu.Factor(sigma), c.expected) << "at " << Text(sigma);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PencilLu, PencilLuFaultTest, ::testing::ValuesIn(FaultCases()),
                         TCaseName());

// An LC tank, det = σ²·L·C + 1, singular at σ0 = j/√(LC) only: there either the elimination meets
// an exact 0 or rounding leaves a pivot of its size, and the solution is huge. Beside σ0 all is
// well.
TEST(PencilLu, SingularAtOnePoint) {
  struct TTank {
    double l, c;
  };
  for (const TTank t : {TTank{1, 0.25}, TTank{1, 1.0 / 3}, TTank{2E-3, 7E-6}}) {
    const MatrixXd G = Matrix(2, {0, 1, -1, 0}), C = Matrix(2, {t.c, 0, 0, t.l});
    const TComplex sigma0(0, 1 / std::sqrt(t.l * t.c));
    SCOPED_TRACE("at sigma " + Text(sigma0));
    TPencilLu lu;
    lu.Prepare(G, C, sigma0);
    const TVector b = {1.0, 1.0};
    TVector x(2);
    const TPencilLu::TFactor outcome = lu.Factor(sigma0);
    ASSERT_NE(outcome, TPencilLu::TFactor::NotFinite);
    if (outcome == TPencilLu::TFactor::Done) {
      lu.Solve(b.data(), x.data());
      const double size = std::max(std::abs(x[0]), std::abs(x[1]));
      EXPECT_TRUE(!std::isfinite(size) || size > 1E10 * std::max(1.0, std::abs(sigma0)))
          << "x = " << Text(x[0]) << ", " << Text(x[1]);
    }
    const TComplex beside = sigma0 * 1.01;
    ASSERT_EQ(lu.Factor(beside), TPencilLu::TFactor::Done);
    lu.Solve(b.data(), x.data());
    const Eigen::VectorXcd expected = OracleSolve(At(G, C, beside), Eigen::Vector2cd(b[0], b[1]));
    EXPECT_LE(RelativeError(x, expected), 1E-13);
  }
}

// ---------------------------------------------------------------------------------------------
// Eigenvalue refinement

// G + λC = X·(λI − B)·Y with B block-diagonal: the real eigenvalues on its diagonal, a pair
// a ± jb as the block [[a, b], [−b, a]]. X and Y are unit triangular with elements ±1/2, times
// permutations, and the eigenvalues have few bits, so that G = −X·B·Y and C = X·Y are exact and
// their eigenvalues are exactly the ones chosen.
struct TEigenPencil {
  MatrixXd G, C;
  bool exact;  // G and C equal their products in extended precision
};

TEigenPencil MakeEigenPencil(const std::vector<TComplex>& eigenvalues, std::uint64_t seed,
                             double coupling) {
  int n = 0;
  for (const TComplex& l : eigenvalues) n += l.imag() == 0 ? 1 : 2;
  MatrixXd b = MatrixXd::Zero(n, n);
  int k = 0;
  for (const TComplex& l : eigenvalues) {
    b(k, k) = l.real();
    if (l.imag() != 0) {
      b(k + 1, k + 1) = l.real();
      b(k, k + 1) = l.imag();
      b(k + 1, k) = -l.imag();
      ++k;
    }
    ++k;
  }
  TRandom random(seed);
  const auto triangular = [&](bool lower) {
    MatrixXd t = MatrixXd::Identity(n, n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < i; ++j) {
        if (random.Chance(coupling)) (lower ? t(i, j) : t(j, i)) = random.Chance(0.5) ? 0.5 : -0.5;
      }
    }
    return t;
  };
  const auto permutation = [&]() {
    MatrixXd p = MatrixXd::Zero(n, n);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    for (int i = n - 1; i > 0; --i) std::swap(order[i], order[random.Below(i + 1)]);
    for (int i = 0; i < n; ++i) p(i, order[i]) = 1;
    return p;
  };
  const MatrixXd x = permutation() * triangular(true), y = triangular(false) * permutation();
  TEigenPencil p{-x * b * y, x * y, false};
  using TLong = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
  const TLong xl = x.cast<long double>(), yl = y.cast<long double>();
  p.exact = p.G.cast<long double>() == -xl * b.cast<long double>() * yl &&
            p.C.cast<long double>() == xl * yl;
  return p;
}

// Estimates within `relative` of the eigenvalues, pairs mirrored as a solver gives them.
std::vector<TComplex> Estimates(const std::vector<TComplex>& eigenvalues, double relative,
                                std::uint64_t seed) {
  TRandom random(seed);
  std::vector<TComplex> values;
  for (const TComplex& l : eigenvalues) {
    if (l == TComplex{}) {
      values.push_back(l);
    } else if (l.imag() == 0) {
      values.emplace_back(l.real() * (1 + relative * (random.Chance(0.5) ? 1 : -1)), 0);
    } else {
      const TComplex e = l * (1.0 + relative * std::polar(1.0, random.Uniform(0, 6.28)));
      values.push_back(e);
      values.push_back(std::conj(e));
    }
  }
  return values;
}

struct TEigenCase {
  const char* what;
  std::vector<TComplex> eigenvalues;
  double coupling;
  // How far the estimates lie from the eigenvalues. Two estimates of a double root count as one
  // only within 1E-6 of each other, as a solver's are: further apart they are kept.
  double spread = 1E-6;
};

void PrintTo(const TEigenCase& c, std::ostream* os) { *os << c.what; }

class EigenRefinementTest : public ::testing::TestWithParam<TEigenCase> {};

TEST_P(EigenRefinementTest, BringsEstimatesBackToTheEigenvalues) {
  const TEigenCase& c = GetParam();
  const TEigenPencil p = MakeEigenPencil(c.eigenvalues, 3, c.coupling);
  ASSERT_TRUE(p.exact);
  for (const std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE("estimates " + std::to_string(seed));
    std::vector<TComplex> values = Estimates(c.eigenvalues, c.spread, seed);
    TPencilLu lu;
    lu.Prepare(p.G, p.C, {0, 1});
    RefineEigenvalues(p.G, p.C, lu, values);
    std::size_t v = 0;
    for (const TComplex& l : c.eigenvalues) {
      SCOPED_TRACE("eigenvalue " + Text(l));
      const TComplex r = values[v++];
      if (l == TComplex{}) {
        EXPECT_EQ(BitsOf(r), BitsOf(TComplex{}));
        continue;
      }
      EXPECT_LE(std::abs(r - l), 1E-13 * std::abs(l)) << "refined " << Text(r);
      if (l.imag() == 0) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.imag()), 0u) << "a real one stays real";
      } else {
        const TComplex lower = values[v++];
        EXPECT_EQ(BitsOf(lower), BitsOf(std::conj(r))) << "the lower one mirrors the upper";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EigenRefinement, EigenRefinementTest,
    ::testing::Values(
        TEigenCase{"one real", {{-3, 0}}, 0.5}, TEigenCase{"one pair", {{-0.75, 1.25}}, 0.5},
        TEigenCase{"filter, dense",
                   {{-1, 0}, {-0.75, 1.25}, {-2.5, 0}, {-0.125, 3}, {-0.5, 0.5}, {-6, 8}},
                   0.6},
        TEigenCase{"with a pole at 0", {{0, 0}, {-1.5, 0}, {-0.25, 2}, {-4, 0}}, 0.5},
        TEigenCase{"a semisimple double pole", {{-2, 0}, {-2, 0}, {-0.5, 1.5}}, 0.5, 3E-7},
        TEigenCase{"right half-plane", {{1.5, 0}, {0.25, 4}, {-3, 0}}, 0.5},
        TEigenCase{"an op-amp's pole ten decades up, sparse",
                   {{-0.5, 0.75}, {-1, 0}, {-1E10, 0}, {-3.25, 1}},
                   0.15}),
    TCaseName());

// A pencil for the estimates that must not move.
struct TFixedPencil {
  std::vector<TComplex> eigenvalues = {{-1, 0}, {-0.75, 1.25}, {-2.5, 0}, {-0.125, 3}, {-6, 8}};
  TEigenPencil p = MakeEigenPencil(eigenvalues, 11, 0.6);
  TPencilLu lu;
  TFixedPencil() { lu.Prepare(p.G, p.C, {0, 1}); }
};

TBits Bits(const std::vector<TComplex>& values, const std::vector<std::size_t>& which) {
  TBits bits;
  for (const std::size_t i : which) bits.push_back(BitsOf(values[i]));
  return bits;
}

// Order of Estimates: −1, pair at 1 and 2, −2.5 at 3, pair at 4 and 5, pair at 6 and 7.
TEST(EigenRefinement, FarEstimatesKeepTheirValues) {
  TFixedPencil f;
  std::vector<TComplex> values = Estimates(f.eigenvalues, 1E-6, 4);
  values[0] = {-1.002, 0};                              // 2E-3 from −1
  values[4] = TComplex(-0.125, 3) * TComplex(1, 2E-3);  // 2E-3 from its eigenvalue
  values[5] = std::conj(values[4]);
  values[6] = {-4, 4};  // between the eigenvalues
  values[7] = std::conj(values[6]);
  const std::vector<TComplex> before = values;
  RefineEigenvalues(f.p.G, f.p.C, f.lu, values);
  const std::vector<std::size_t> far = {0, 4, 5, 6, 7};
  EXPECT_EQ(Bits(values, far), Bits(before, far));
  EXPECT_LE(std::abs(values[1] - f.eigenvalues[1]), 1E-13 * std::abs(f.eigenvalues[1]));
  EXPECT_LE(std::abs(values[3] - f.eigenvalues[2]), 1E-13 * 2.5);
}

// Two estimates 6E-6 apart near one simple eigenvalue, the other eigenvalue's estimate missing:
// refined, both would find the same one, so both keep their estimates and the rest move.
TEST(EigenRefinement, TwoEstimatesOfOneEigenvalueKeepTheirValues) {
  struct TCase {
    const char* what;
    std::size_t first, second;  // the second replaces the estimate there
    TComplex eigenvalue;
    std::size_t refined;  // an estimate of another eigenvalue, and its eigenvalue's index
    std::size_t eigenvalueOfRefined;
  };
  for (const TCase c :
       {TCase{"real", 0, 3, {-1, 0}, 1, 1}, TCase{"pair", 1, 4, {-0.75, 1.25}, 3, 2}}) {
    SCOPED_TRACE(c.what);
    TFixedPencil f;
    std::vector<TComplex> values = Estimates(f.eigenvalues, 1E-6, 5);
    const bool pair = c.eigenvalue.imag() != 0;
    values[c.first] = c.eigenvalue * (1 + 3E-6);
    values[c.second] = c.eigenvalue * (1 - 3E-6);
    if (pair) {
      values[c.first + 1] = std::conj(values[c.first]);
      values[c.second + 1] = std::conj(values[c.second]);
    }
    const std::vector<TComplex> before = values;
    RefineEigenvalues(f.p.G, f.p.C, f.lu, values);
    std::vector<std::size_t> kept = {c.first, c.second};
    if (pair) kept = {c.first, c.first + 1, c.second, c.second + 1};
    EXPECT_EQ(Bits(values, kept), Bits(before, kept));
    const TComplex l = f.eigenvalues[c.eigenvalueOfRefined];
    EXPECT_LE(std::abs(values[c.refined] - l), 1E-13 * std::abs(l));
  }
}

}  // namespace
