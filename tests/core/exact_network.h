#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/model/circuit_model.h"
#include "tests/core/node_equations.h"

// The exact network in extended precision, as the reference the engine is held to: the node
// equations Y(s)·x = b in the complex frequency s with their derivative Y'(s) = dY/ds, written
// straight from the parts. An op-amp's row is (1 + s/ωg)·Vout − A0·(V+ − V−) = 0, so that for
// R, C and op-amps det Y(s) is a polynomial whose roots are the poles. Coils put 1/s into the
// determinant: their circuits get the response and the delay, not the poles.
namespace reference {

// LU decomposition with partial pivoting, kept for several right sides. Each solution is
// refined twice by the residual of the original matrix: that makes it exact for a matrix off by
// rounding in each of its own entries, so that the voltages deep in a cascade, many decades below
// those of its first stage, keep their digits too.
class TLu {
 public:
  explicit TLu(Matrix a) : a_(a), lu_(std::move(a)), order_(lu_.size()) {
    const int n = Size();
    for (int i = 0; i < n; ++i) order_[i] = i;
    for (int k = 0; k < n; ++k) {
      int pivot = k;
      for (int i = k + 1; i < n; ++i) {
        if (std::abs(lu_[i][k]) > std::abs(lu_[pivot][k])) pivot = i;
      }
      std::swap(lu_[k], lu_[pivot]);
      std::swap(order_[k], order_[pivot]);
      for (int i = k + 1; i < n; ++i) {
        lu_[i][k] /= lu_[k][k];
        for (int j = k + 1; j < n; ++j) lu_[i][j] -= lu_[i][k] * lu_[k][j];
      }
    }
  }

  std::vector<Complex> Solve(const std::vector<Complex>& b) const {
    std::vector<Complex> x = Substitute(b);
    for (int round = 0; round < kRefinements; ++round) {
      std::vector<Complex> r = b;
      for (int i = 0; i < Size(); ++i) {
        for (int j = 0; j < Size(); ++j) r[i] -= a_[i][j] * x[j];
      }
      const std::vector<Complex> dx = Substitute(r);
      for (int i = 0; i < Size(); ++i) x[i] += dx[i];
    }
    return x;
  }

 private:
  static constexpr int kRefinements = 2;

  int Size() const { return static_cast<int>(lu_.size()); }

  std::vector<Complex> Substitute(const std::vector<Complex>& b) const {
    const int n = Size();
    std::vector<Complex> x(n);
    for (int i = 0; i < n; ++i) {
      x[i] = b[order_[i]];
      for (int j = 0; j < i; ++j) x[i] -= lu_[i][j] * x[j];
    }
    for (int i = n - 1; i >= 0; --i) {
      for (int j = i + 1; j < n; ++j) x[i] -= lu_[i][j] * x[j];
      x[i] /= lu_[i][i];
    }
    return x;
  }

  const Matrix a_;
  Matrix lu_;
  std::vector<int> order_;
};

// Node voltages 0..N with the input at 1 V, and their derivatives by s.
struct TNodeSolution {
  std::vector<Complex> v;
  std::vector<Complex> dv;

  // τ = −dφ/dω of a node: with s = jω, dφ/dω = Im(j·V'/V) = Re(V'/V).
  Real Delay(int node) const { return -std::real(dv[node] / v[node]); }
};

class TExactNetwork {
 public:
  explicit TExactNetwork(const TCircuitModel& model, int variant = 1)
      : model_(model), variant_(variant) {
    for (int i = 1; i <= model.PartCount; ++i) {
      const TPart& p = model.Parts[i];
      size_ = std::max({size_, p.KnP + 1, p.KnN + 1, IsOp(p) ? p.KnO + 1 : 0});
    }
  }

  // At f Hz: x = Y⁻¹·b and, as b does not depend on s, x' = −Y⁻¹·Y'·x.
  TNodeSolution At(double f) const {
    const TSystem sys = Assemble({0, 2 * kPi * f});
    const TLu lu(sys.y);
    std::vector<Complex> b(size_);
    b[model_.InNode] = 1;
    TNodeSolution solution{lu.Solve(b), {}};
    std::vector<Complex> rhs(size_);
    for (int i = 0; i < size_; ++i) {
      for (int j = 0; j < size_; ++j) rhs[i] -= sys.dy[i][j] * solution.v[j];
    }
    solution.dv = lu.Solve(rhs);
    return solution;
  }

  // d/ds ln det Y(s) = trace(Y⁻¹·Y'), column by column of Y'.
  Complex LogDerivative(Complex s) const {
    const TSystem sys = Assemble(s);
    const TLu lu(sys.y);
    Complex trace = 0;
    std::vector<Complex> column(size_);
    for (int k = 0; k < size_; ++k) {
      bool zero = true;
      for (int i = 0; i < size_; ++i) {
        column[i] = sys.dy[i][k];
        zero = zero && column[i] == Real{0};
      }
      if (!zero) trace += lu.Solve(column)[k];
    }
    return trace;
  }

  // The roots of det Y(s) near the estimates, one for each: Newton's steps on ln det, each
  // deflated by the current values of the other roots (Maehly), so that no two estimates end on
  // the same root, until every step is at the level of rounding. A real estimate stays real:
  // Y(s) is real on the real axis.
  std::vector<Complex> Poles(std::vector<Complex> roots) const {
    bool moving = true;
    for (int sweep = 0; sweep < kMaxSweeps && moving; ++sweep) {
      moving = false;
      for (std::size_t i = 0; i < roots.size(); ++i) {
        const Complex step = NewtonStep(roots, i);
        roots[i] -= roots[i].imag() == 0 ? Complex(step.real()) : step;
        moving = moving || std::abs(step) > kConverged * std::abs(roots[i]);
      }
    }
    return roots;
  }

  // How far d/ds ln det Y(s) is from Σ 1/(s − r) over the roots, relative to the sum's
  // terms: rounding when the roots are every root of the polynomial det Y(s), about 1/degree
  // near a root that is missing.
  Real Missing(const std::vector<Complex>& roots, Complex s) const {
    Complex sum = 0;
    Real size = 0;
    for (const Complex& r : roots) {
      sum += Real{1} / (s - r);
      size += std::abs(Real{1} / (s - r));
    }
    return std::abs(LogDerivative(s) - sum) / size;
  }

 private:
  static constexpr int kMaxSweeps = 100;
  static constexpr Real kConverged = 1E-18L;

  struct TSystem {
    Matrix y;   // Y(s)
    Matrix dy;  // dY/ds
  };

  static bool IsOp(const TPart& p) { return p.Typ == TPartType::ptOP; }

  Real Value(int i) const {
    return variant_ > 1 && i == model_.VarNdx ? model_.VarValues[variant_ - 1]
                                              : model_.Parts[i].Value;
  }

  Complex NewtonStep(const std::vector<Complex>& roots, std::size_t i) const {
    Complex deflated = LogDerivative(roots[i]);
    if (!std::isfinite(std::abs(deflated))) return 0;  // exactly on the root: Y(s) is singular
    for (std::size_t j = 0; j < roots.size(); ++j) {
      if (j != i) deflated -= Real{1} / (roots[i] - roots[j]);
    }
    return Real{1} / deflated;
  }

  // Admittance g(s) and dg/ds of an R, L or C part.
  std::pair<Complex, Complex> Admittance(int i, Complex s) const {
    const Real value = Value(i);
    switch (model_.Parts[i].Typ) {
      case TPartType::ptR: return {1 / value, 0};
      case TPartType::ptL: return {Real{1} / (s * value), Real{-1} / (s * s * value)};
      default: return {s * value, value};
    }
  }

  static void Stamp(Matrix& m, int p, int q, Complex g) {
    m[p][p] += g;
    m[q][q] += g;
    m[p][q] -= g;
    m[q][p] -= g;
  }

  // A row of fixed voltage: node 0, the input.
  static void Fix(TSystem& sys, int node) {
    std::fill(sys.y[node].begin(), sys.y[node].end(), Complex{});
    std::fill(sys.dy[node].begin(), sys.dy[node].end(), Complex{});
    sys.y[node][node] = 1;
  }

  void OpRow(TSystem& sys, int i, Complex s) const {
    const TPart& p = model_.Parts[i];
    const Real wg = 2 * kPi * p.Freq;
    Fix(sys, p.KnO);
    sys.y[p.KnO][p.KnO] = Real{1} + s / wg;
    sys.dy[p.KnO][p.KnO] = 1 / wg;
    sys.y[p.KnO][p.KnP] -= Value(i);
    sys.y[p.KnO][p.KnN] += Value(i);
  }

  TSystem Assemble(Complex s) const {
    TSystem sys{Matrix(size_, std::vector<Complex>(size_)),
                Matrix(size_, std::vector<Complex>(size_))};
    for (int i = 1; i <= model_.PartCount; ++i) {
      const TPart& p = model_.Parts[i];
      if (IsOp(p)) continue;
      const auto [g, dg] = Admittance(i, s);
      Stamp(sys.y, p.KnP, p.KnN, g);
      Stamp(sys.dy, p.KnP, p.KnN, dg);
    }
    Fix(sys, 0);
    Fix(sys, model_.InNode);
    for (int i = 1; i <= model_.PartCount; ++i) {
      if (IsOp(model_.Parts[i])) OpRow(sys, i, s);
    }
    return sys;
  }

  const TCircuitModel& model_;
  const int variant_;
  int size_ = 0;
};

}  // namespace reference
