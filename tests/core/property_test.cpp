#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/random_circuit.h"

// Random valid circuits against an independent solver: the complex node equations in siemens,
// written straight from the parts, solved by LU decomposition with partial pivoting in extended
// precision, so that the reference is the more accurate of the two.

namespace {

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

TEST(Property, RandomCircuitsAgreeWithAnIndependentSolver) {
  TRandomCircuit random(4711);
  for (int trial = 0; trial < 40; ++trial) {
    const auto model = random.Next();
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model, sink)) << "trial " << trial;
    for (int v = 1; v <= model->VarCount + 1; ++v) {
      for (int k = 0; k <= model->NPkt; k += 25) {
        const std::vector<Complex> volts = TNodeEquations(*model, v, model->Freq[k]).Solve();
        Real largest = 0;
        for (const Complex& volt : volts) largest = std::max(largest, std::abs(volt));
        for (int o = 1; o <= model->ONodeCount; ++o) {
          const int c = CurveIndex(v, o);
          const Complex expected = volts[model->OutNodes[o]];
          const Complex h(model->Real[c].Data[k], model->Imag[c].Data[k]);
          const Real error = std::abs(h - expected);
          // 1e-9 relative; a node that the signal does not reach (exactly 0 V) may hold
          // rounding noise of the circuit's largest voltage.
          ASSERT_LE(error, 1e-9 * std::abs(expected) + 1e-12 * largest)
              << "trial " << trial << " variant " << v << " node " << model->OutNodes[o]
              << " at " << model->Freq[k] << " Hz: " << h << " vs " << expected;
        }
      }
    }
  }
}

// The phase is the angle of H modulo 360° at every point, and where the locus turns by less than
// a quarter turn between two points the phase follows it by exactly that angle. A point with
// H = 0 has no angle: its phase is 0, and the curve goes on from the point before it.
TEST(Property, PhaseIsTheAngleOfHAndContinuous) {
  TRandomCircuit random(815);
  for (int trial = 0; trial < 300; ++trial) {
    const auto model = random.Next();
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model, sink)) << "trial " << trial;
    for (int v = 1; v <= model->VarCount + 1; ++v) {
      for (int o = 1; o <= model->ONodeCount; ++o) {
        const int c = CurveIndex(v, o);
        double lastAngle = 0;
        bool lastZero = true;
        for (int k = 0; k <= model->NPkt; ++k) {
          const bool zero = model->Real[c].Data[k] == 0 && model->Imag[c].Data[k] == 0;
          const double angle = std::atan2(model->Imag[c].Data[k], model->Real[c].Data[k]);
          const double phase = model->Phase[c].Data[k];
          const std::string where = "trial " + std::to_string(trial) + " variant " +
                                    std::to_string(v) + " output " + std::to_string(o) +
                                    " point " + std::to_string(k);
          ASSERT_NEAR(std::remainder(phase - angle * 180 / M_PI, 360), 0, 1E-9) << where;
          const double turn = std::remainder(angle - lastAngle, 2 * M_PI) * 180 / M_PI;
          if (!lastZero && !zero && std::abs(turn) < 90) {
            ASSERT_NEAR(phase - model->Phase[c].Data[k - 1], turn, 1E-9) << where;
          }
          if (!zero) lastAngle = angle;
          lastZero = zero;
        }
      }
    }
  }
}

}  // namespace
