#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/model/circuit_model.h"

// An independent solver of a circuit: the complex node equations in siemens, written straight
// from the parts, solved by LU decomposition with partial pivoting in extended precision, so that
// it is the more accurate reference for the engine.
namespace reference {

using Real = long double;
using Complex = std::complex<Real>;
const Real kPi = std::acos(Real{-1});
using Matrix = std::vector<std::vector<Complex>>;

class TNodeEquations {
 public:
  TNodeEquations(const TCircuitModel& model, int variant, double f)
      : model_(model), variant_(variant), w_(2 * kPi * f) {
    for (int i = 1; i <= model.PartCount; ++i) {
      const TPart& p = model.Parts[i];
      nodes_ = std::max({nodes_, p.KnP, p.KnN, p.Typ == TPartType::ptOP ? p.KnO : 0});
    }
  }

  // Voltages of the nodes 0..N with the input at 1 V.
  std::vector<Complex> Solve() const {
    const int n = nodes_ + 1;
    Matrix y(n, std::vector<Complex>(n + 1));  // last column: right side
    for (int i = 1; i <= model_.PartCount; ++i) Stamp(i, y);
    // Rows of fixed voltages replace the current sums: node 0, the input, each OP output.
    Fix(y, 0, {}, 0);
    Fix(y, model_.InNode, {}, 1);
    for (int i = 1; i <= model_.PartCount; ++i) {
      const TPart& p = model_.Parts[i];
      if (p.Typ != TPartType::ptOP) continue;
      const Complex a = Value(i) / Complex(1, w_ / (2 * kPi) / p.Freq);
      std::vector<Complex> row(n);
      row[p.KnO] += 1;
      row[p.KnP] -= a;
      row[p.KnN] += a;
      Fix(y, p.KnO, row, 0);
    }
    return Lu(y);
  }

 private:
  Real Value(int i) const {
    return variant_ > 1 && i == model_.VarNdx ? model_.VarValues[variant_ - 1]
                                              : model_.Parts[i].Value;
  }

  void Stamp(int i, Matrix& y) const {
    const TPart& p = model_.Parts[i];
    Complex g;
    switch (p.Typ) {
      case TPartType::ptR: g = 1 / Value(i); break;
      case TPartType::ptL: g = Real{1} / Complex(0, w_ * Value(i)); break;
      case TPartType::ptC: g = Complex(0, w_ * Value(i)); break;
      case TPartType::ptOP: return;
    }
    y[p.KnP][p.KnP] += g;
    y[p.KnN][p.KnN] += g;
    y[p.KnP][p.KnN] -= g;
    y[p.KnN][p.KnP] -= g;
  }

  static void Fix(Matrix& y, int node, std::vector<Complex> row, Complex rhs) {
    if (row.empty()) {
      row.assign(y.size(), 0);
      row[node] = 1;
    }
    row.push_back(rhs);
    y[node] = row;
  }

  static std::vector<Complex> Lu(Matrix a) {
    const int n = static_cast<int>(a.size());
    for (int k = 0; k < n; ++k) {
      int pivot = k;
      for (int i = k + 1; i < n; ++i) {
        if (std::abs(a[i][k]) > std::abs(a[pivot][k])) pivot = i;
      }
      std::swap(a[k], a[pivot]);
      for (int i = k + 1; i < n; ++i) {
        const Complex factor = a[i][k] / a[k][k];
        for (int j = k; j <= n; ++j) a[i][j] -= factor * a[k][j];
      }
    }
    std::vector<Complex> x(n);
    for (int k = n - 1; k >= 0; --k) {
      Complex sum = a[k][n];
      for (int j = k + 1; j < n; ++j) sum -= a[k][j] * x[j];
      x[k] = sum / a[k][k];
    }
    return x;
  }

  const TCircuitModel& model_;
  const int variant_;
  const Real w_;
  int nodes_ = 0;
};

}  // namespace reference
