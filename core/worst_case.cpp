#include "core/worst_case.h"

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/network.h"
#include "core/tolerance_band.h"
#include "core/tolerance_sampling.h"

namespace {

using TComplex = std::complex<double>;
using TVector = Eigen::VectorXcd;
using TLu = Eigen::PartialPivLU<Eigen::MatrixXcd>;

constexpr double kDegrees = 180 / std::numbers::pi;

// One way a part value enters the equations: the derivative of the residual Y·x − b with respect
// to the logarithm of the value is `factor` times the difference of two node voltages, in one row
// (an OP's output row) or in two rows with opposite signs (a branch's two ends).
struct TTerm {
  int rowP, rowQ;  // equation rows 1..n, 0 for none
  int p, q;        // equation indices of the voltage difference (0 reference, n + 1 input)
  TComplex factor;
  double tol;      // fraction
};

class TWorstCase {
 public:
  TWorstCase(const TCircuitModel& model, TToleranceBand& band) : model_(model), band_(band) {
    n_ = BuildNodeMap(model, map_);
    SetUpNetwork(model, map_, n_, 1, net_);
    for (int i = 1; i <= model.PartCount; ++i) {
      if (model.Parts[i].Typ == TPartType::ptOP) opRow_[map_[model.Parts[i].KnO]] = true;
    }
  }

  bool Run() {
    for (int k = 0; k <= model_.NPkt; ++k) {
      if (!Point(k)) return false;
    }
    return true;
  }

 private:
  // Every derivative term at the frequency f, from the part values of the first variant.
  std::vector<TTerm> Terms(double f) const {
    std::vector<TTerm> terms;
    const double fk = f / 1000;
    for (int i = 1; i <= model_.PartCount; ++i) {
      const TPart& part = model_.Parts[i];
      const int p = map_[part.KnP];
      const int q = map_[part.KnN];
      const double tol = PartTolerance(model_, part) / 100;
      if (part.Typ != TPartType::ptOP) {
        if (p == q) continue;
        terms.push_back({Row(p), Row(q), p, q, BranchDerivative(part, fk), tol});
        continue;
      }
      const double t = f / part.Freq;
      const TComplex pole = 1.0 / TComplex(1, t);
      const TComplex gain = -part.Value * pole;
      const int o = map_[part.KnO];
      terms.push_back({o, 0, p, q, gain, tol});
      terms.push_back({o, 0, p, q, gain * pole * TComplex(0, t),
                       PartTolerance(model_, part, true) / 100});
    }
    return terms;
  }

  // d y / d ln(value) of the branch admittance in mS: −y for R and L, +y for C.
  static TComplex BranchDerivative(const TPart& part, double fk) {
    switch (part.Typ) {
      case TPartType::ptR: return -1000 / part.Value;
      case TPartType::ptL: return TComplex(0, KL / (part.Value * fk));
      default: return TComplex(0, part.Value * fk / KC);
    }
  }

  // A current-sum row; an OP's output row holds its own equation.
  int Row(int index) const { return index >= 1 && index <= n_ && !opRow_[index] ? index : 0; }

  TComplex Voltage(const TVector& x, int index) const {
    if (index == 0) return 0;
    return index == n_ + 1 ? TComplex(1) : x(index - 1);
  }

  bool Point(int k) {
    const double f = model_.Freq[k];
    AssembleSystem(net_, n_, f, sys_);
    Eigen::MatrixXcd y(n_, n_);
    TVector b(n_);
    for (int i = 1; i <= n_; ++i) {
      for (int j = 1; j <= n_; ++j) y(i - 1, j - 1) = {sys_.A[i][j], sys_.A[n_ + i][j]};
      b(i - 1) = {sys_.b[i], sys_.b[n_ + i]};
    }
    const TLu lu(y);
    // A column without a non-zero pivot: the system is singular at f.
    if ((lu.matrixLU().diagonal().array() == TComplex{}).any()) return false;
    const TVector x = lu.solve(b);
    const std::vector<TTerm> terms = Terms(f);
    for (int o = 1; o <= model_.ONodeCount; ++o) Output(k, o, lu, x, terms);
    return true;
  }

  // dH = −λᵀ·dF with Yᵀ·λ = e(output).
  void Output(int k, int o, const TLu& lu, const TVector& x, const std::vector<TTerm>& terms) {
    const int out = map_[model_.OutNodes[o]];
    const TVector lambda = lu.transpose().solve(TVector::Unit(n_, out - 1));
    const TComplex h = x(out - 1);
    double ampl = 0, phase = 0;
    for (const TTerm& t : terms) {
      if (h == TComplex{}) break;  // no magnitude to vary, no phase to turn
      const TComplex df = t.factor * (Voltage(x, t.p) - Voltage(x, t.q));
      TComplex dh = 0;
      if (t.rowP != 0) dh -= lambda(t.rowP - 1) * df;
      if (t.rowQ != 0) dh += lambda(t.rowQ - 1) * df;
      ampl += std::abs((std::conj(h) * dh).real() / std::abs(h)) * t.tol;
      phase += std::abs((dh / h).imag()) * kDegrees * t.tol;
    }
    const int curve = CurveIndex(1, o);
    TOutputBand& band = band_.Out[o - 1];
    band.AmplLow[k] = model_.Ampl[curve].Data[k] - ampl;
    band.AmplHigh[k] = model_.Ampl[curve].Data[k] + ampl;
    band.PhaseLow[k] = model_.Phase[curve].Data[k] - phase;
    band.PhaseHigh[k] = model_.Phase[curve].Data[k] + phase;
  }

  const TCircuitModel& model_;
  TToleranceBand& band_;
  TNodeMap map_;
  int n_ = 0;
  TNetwork net_;
  TRealSystem sys_;
  bool opRow_[kMaxNode + 1] = {};
};

}  // namespace

bool WorstCaseBand(const TCircuitModel& model, TToleranceBand& band) {
  return TWorstCase(model, band).Run();
}
