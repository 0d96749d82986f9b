#include "core/analysis/coincident_poles.h"

#include <Eigen/LU>
#include <atomic>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

#include "core/base/float_error.h"
#include "core/base/thread_team.h"
#include "core/engine/network.h"
#include "core/engine/network_pencil.h"
#include "core/engine/pole_zero.h"

namespace {

using TComplex = std::complex<double>;

constexpr double kCoincident = 1E-5;
constexpr int kNewtonSteps = 20;

// A pole of the upper half-plane or the real axis and the poles that coincide with it.
struct TCluster {
  std::vector<std::size_t> members;
  TComplex centre;
};

std::vector<TCluster> Clusters(const std::vector<TRoot>& poles) {
  std::vector<TCluster> clusters;
  std::vector<bool> taken(poles.size());
  for (std::size_t i = 0; i < poles.size(); ++i) {
    if (taken[i]) continue;
    TCluster c{{i}, poles[i]};
    for (std::size_t j = i + 1; j < poles.size(); ++j) {
      if (!taken[j] && std::abs(poles[j] - poles[i]) <= kCoincident * std::abs(poles[i])) {
        c.members.push_back(j);
        c.centre += poles[j];
        taken[j] = true;
      }
    }
    c.centre /= static_cast<double>(c.members.size());
    if (c.members.size() > 1) clusters.push_back(c);
  }
  return clusters;
}

class TPencilFunctions {
 public:
  explicit TPencilFunctions(const TNetworkPencil& pencil) : pencil_(pencil) {}

  // d/dσ log det(G + σC) = trace((G + σC)⁻¹·C); none where the pencil is singular.
  std::optional<TComplex> LogDerivative(TComplex sigma) const {
    const auto lu = Factorised(sigma);
    const TComplex trace = lu.solve(pencil_.C.cast<TComplex>()).trace();
    return std::isfinite(trace.real()) && std::isfinite(trace.imag()) ? std::optional(trace)
                                                                       : std::nullopt;
  }

  // The unknowns at σ.
  Eigen::VectorXcd Solve(TComplex sigma) const {
    return Factorised(sigma).solve((pencil_.b0.cast<TComplex>() + sigma * pencil_.b1));
  }

 private:
  Eigen::PartialPivLU<Eigen::MatrixXcd> Factorised(TComplex sigma) const {
    return (pencil_.G.cast<TComplex>() + sigma * pencil_.C.cast<TComplex>()).partialPivLu();
  }

  const TNetworkPencil& pencil_;
};

// The root of multiplicity m near the start, in 1/s: σ ← σ − m/(log det)'.
TComplex MultipleRoot(const TPencilFunctions& f, TComplex start, int m) {
  TComplex sigma = start / OmegaK;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const auto d = f.LogDerivative(sigma);
    if (!d || *d == TComplex{}) break;
    const TComplex next = sigma - static_cast<double>(m) / *d;
    const bool settled = std::abs(next - sigma) <= 4 * std::numeric_limits<double>::epsilon() *
                                                       std::abs(sigma);
    sigma = next;
    if (settled) break;
  }
  return sigma * OmegaK;
}

// K·∏(s − z)/∏(s − p) at s.
TComplex Rational(const TOutputRoots& out, TComplex s) {
  TComplex h = out.Gain;
  for (const TRoot& z : out.Zeros) h *= s - z;
  for (const TRoot& p : out.Poles) h /= s - p;
  return h;
}

// Puts the refined poles in place of the old ones, the conjugate of a pole in the upper
// half-plane in place of its mirror image, and fits K anew where an output's poles changed.
void Replace(const TPencilFunctions& f, const TNetworkPencil& pencil,
             const std::vector<std::pair<TRoot, TRoot>>& changes, TVariantRoots& roots) {
  const auto moved = [&](TRoot p) {
    for (const auto& [from, to] : changes) {
      if (p == from) return std::optional(to);
      if (p == std::conj(from)) return std::optional(std::conj(to));
    }
    return std::optional<TRoot>();
  };
  for (TRoot& p : roots.Poles) p = moved(p).value_or(p);
  for (std::size_t o = 0; o < roots.Outputs.size(); ++o) {
    TOutputRoots& out = roots.Outputs[o];
    double far = 0;
    for (TRoot& p : out.Poles) {
      if (const auto to = moved(p)) {
        p = *to;
        far = std::max(far, std::abs(p));
      }
    }
    if (far == 0 || out.Gain == 0) continue;
    // Where the refined pole's size meets the imaginary axis, away from it.
    const TComplex s{0, far};
    const TComplex h = f.Solve(s / OmegaK)(pencil.OutputRows[o]);
    const double gain = (h / Rational({out.Poles, out.Zeros, 1}, s)).real();
    if (std::isfinite(gain)) out.Gain = gain;
  }
}

}  // namespace

TVariantRoots SharpenCoincidentPoles(const TCircuitModel& results, int variant) {
  TVariantRoots roots = results.Roots[static_cast<std::size_t>(variant - 1)];
  if (!roots.Valid || !MeetsNodeRules(results)) return roots;
  const std::vector<TCluster> clusters = Clusters(roots.Poles);
  if (clusters.empty()) return roots;
  TNodeMap map;
  const int n = BuildNodeMap(results, map);
  const auto net = std::make_unique<TNetwork>();
  try {
    SetUpNetwork(results, map, n, variant, *net);
  } catch (const EFloatError&) {
    return roots;
  }
  const TNetworkPencil pencil = MakeNetworkPencil(results, map, n, *net, variant);
  const TPencilFunctions f(pencil);
  std::vector<std::pair<TRoot, TRoot>> changes;
  for (const TCluster& c : clusters) {
    if (c.centre.imag() < 0) continue;  // its mirror image is refined
    // A cluster about the real axis (a double real pole split into a pair) stays real.
    const bool real = std::abs(c.centre.imag()) <= kCoincident * std::abs(c.centre);
    TComplex centre = MultipleRoot(f, real ? TComplex{c.centre.real(), 0} : c.centre,
                                   static_cast<int>(c.members.size()));
    if (real) centre = {centre.real(), 0};
    if (std::abs(centre - c.centre) > kCoincident * std::abs(c.centre)) continue;  // wandered
    for (std::size_t m : c.members) changes.emplace_back(roots.Poles[m], centre);
  }
  Replace(f, pencil, changes, roots);
  return roots;
}

void ForEachVariant(const TCircuitModel& results,
                    const std::function<void(int variant, const TVariantRoots& roots)>& work) {
  std::atomic<int> next{1};
  RunOnCores(results.VarCount + 1, [&] {
    for (int v = next++; v <= results.VarCount + 1; v = next++) {
      work(v, SharpenCoincidentPoles(results, v));
    }
  });
}
