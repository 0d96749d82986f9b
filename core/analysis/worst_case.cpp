#include "core/analysis/worst_case.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/analysis/band_curves.h"
#include "core/analysis/tolerance_sampling.h"
#include "core/engine/network.h"
#include "core/engine/network_solver.h"

namespace {

using TComplex = std::complex<double>;

constexpr double kDegrees = 180 / std::numbers::pi;

// One way a part value enters the network pencil: the derivative of the residual Y·x − b with
// respect to the logarithm of the value is `factor` times the difference of two voltages, in one
// row (an OP's output row, a coil's own row) or in two rows with opposite signs (a branch's two
// current sums).
struct TTerm {
  int rowP, rowQ;  // rows of the pencil, −1 for none
  int p, q;        // equation indices of the voltage difference (0 reference, n + 1 input)
  TComplex factor;
  double tol;      // fraction
};

class TWorstCase {
 public:
  TWorstCase(const TCircuitModel& model, TToleranceBand& band) : model_(model), band_(band) {
    n_ = BuildNodeMap(model, map_);
    SetUpNetwork(model, map_, n_, 1, net_);
    solver_.Prepare(model, map_, n_, net_, 1);
    x_.resize(static_cast<std::size_t>(solver_.Size()));
    lambda_.resize(x_.size());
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
    const TComplex sigma(0, f / 1000);
    for (int i = 1; i <= model_.PartCount; ++i) {
      const TPart& part = model_.Parts[i];
      const int p = map_[part.KnP];
      const int q = map_[part.KnN];
      const double tol = PartTolerance(model_, part) / 100;
      switch (part.Typ) {
        case TPartType::ptR:
          if (p != q) terms.push_back({Row(p), Row(q), p, q, -1000 / part.Value, tol});
          break;
        case TPartType::ptC:
          if (p != q) terms.push_back({Row(p), Row(q), p, q, sigma * (part.Value / KC), tol});
          break;
        case TPartType::ptL: {
          // σ·I − (KL/L)·(Vp − Vq) = 0; a coil that is no unknown changes no voltage.
          const int row = solver_.Pencil().CoilRows[static_cast<std::size_t>(i)];
          if (row >= 0) terms.push_back({row, -1, p, q, KL / part.Value, tol});
          break;
        }
        case TPartType::ptOP: {
          // (1 + σ·1000/f(g))·Vo − A0·(Vp − Vq) = 0.
          const int o = map_[part.KnO];
          terms.push_back({o - 1, -1, p, q, -part.Value, tol});
          terms.push_back({o - 1, -1, o, 0, -sigma * (1000 / part.Freq),
                           PartTolerance(model_, part, true) / 100});
          break;
        }
      }
    }
    return terms;
  }

  // The current-sum row of an unknown; an OP's output row holds its own equation.
  int Row(int index) const { return solver_.Pencil().SumRows[static_cast<std::size_t>(index)]; }

  TComplex Voltage(int index) const {
    if (index == 0) return 0;
    return index == n_ + 1 ? TComplex(1) : x_[static_cast<std::size_t>(index - 1)];
  }

  bool Point(int k) {
    const double f = model_.Freq[k];
    if (!solver_.Solve(f, x_.data())) return false;
    const std::vector<TTerm> terms = Terms(f);
    for (int o = 1; o <= model_.ONodeCount; ++o) Output(k, o, terms);
    return true;
  }

  // dH = −λᵀ·dF with Yᵀ·λ = e(output).
  void Output(int k, int o, const std::vector<TTerm>& terms) {
    const int out = solver_.Pencil().OutputRows[static_cast<std::size_t>(o - 1)];
    solver_.Adjoint(out, lambda_.data());
    const TComplex h = x_[static_cast<std::size_t>(out)];
    double ampl = 0, phase = 0;
    for (const TTerm& t : terms) {
      if (h == TComplex{}) break;  // no magnitude to vary, no phase to turn
      const TComplex df = t.factor * (Voltage(t.p) - Voltage(t.q));
      TComplex dh = 0;
      if (t.rowP >= 0) dh -= lambda_[static_cast<std::size_t>(t.rowP)] * df;
      if (t.rowQ >= 0) dh += lambda_[static_cast<std::size_t>(t.rowQ)] * df;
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
  TNetworkSolver solver_;
  std::vector<TComplex> x_, lambda_;
};

}  // namespace

bool WorstCaseBand(const TCircuitModel& model, TToleranceBand& band) {
  return TWorstCase(model, band).Run();
}
