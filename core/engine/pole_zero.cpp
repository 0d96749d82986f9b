#include "core/engine/pole_zero.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/base/float_error.h"
#include "core/base/messages.h"
#include "core/engine/eigen_refinement.h"
#include "core/engine/finite_eigenvalues.h"
#include "core/engine/network_solver.h"
#include "core/model/number_utils.h"

namespace {

using TRoots = std::vector<TRoot>;
using Eigen::MatrixXd;

// A pole and a zero this close, relative to their size, are one root that cancels. Simple roots
// come out far closer; a double one only to about √ε.
constexpr double kCancel = 1E-7;
constexpr double kUnstable = 1E-9;
// The frequencies tried for K.
constexpr int kGainTrials = 5;

// |r| without the care of std::abs against overflow, which costs a hypot on every call; the roots
// of a circuit lie far inside the range.
double Size(TRoot r) { return std::sqrt(std::norm(r)); }

double Largest(const TRoots& roots) {
  double largest = 0;
  for (const TRoot& r : roots) largest = std::max(largest, Size(r));
  return largest;
}

// Removes the pole-zero pairs that cancel, the closest pairs first.
void Cancel(TRoots& poles, TRoots& zeros) {
  struct TPair {
    double distance;
    std::size_t p, z;
  };
  std::vector<TPair> pairs;
  for (std::size_t p = 0; p < poles.size(); ++p) {
    for (std::size_t z = 0; z < zeros.size(); ++z) {
      const double d = Size(poles[p] - zeros[z]);
      if (d <= kCancel * std::max(Size(poles[p]), Size(zeros[z]))) pairs.push_back({d, p, z});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const TPair& a, const TPair& b) { return a.distance < b.distance; });
  std::vector<bool> poleGone(poles.size()), zeroGone(zeros.size());
  for (const TPair& pair : pairs) {
    if (poleGone[pair.p] || zeroGone[pair.z]) continue;
    poleGone[pair.p] = zeroGone[pair.z] = true;
  }
  const auto keep = [](TRoots& roots, const std::vector<bool>& gone) {
    TRoots kept;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (!gone[i]) kept.push_back(roots[i]);
    }
    roots = std::move(kept);
  };
  keep(poles, poleGone);
  keep(zeros, zeroGone);
}

// K·∏(s − z)/∏(s − p), factors taken alternately so that the partial products stay in range.
std::complex<double> RationalAt(double k, const TRoots& zeros, const TRoots& poles, TRoot s) {
  std::complex<double> h = k;
  for (std::size_t i = 0; i < std::max(zeros.size(), poles.size()); ++i) {
    if (i < zeros.size()) h *= s - zeros[i];
    if (i < poles.size()) h /= s - poles[i];
  }
  return h;
}

// How far s lies from the nearest root, relative to the larger of their sizes: near 0 beside a
// root, 1 far from all of them.
double Clearance(TRoot s, const TOutputRoots& out) {
  double clearance = 1;
  for (const TRoots* roots : {&out.Poles, &out.Zeros}) {
    for (const TRoot& r : *roots) {
      clearance = std::min(clearance, Size(s - r) / std::max(Size(s), Size(r)));
    }
  }
  return clearance;
}

// Points on the imaginary axis over the range of the roots' sizes, in 1/s.
std::vector<TRoot> GainPoints(const TRoots& roots) {
  double low = std::numeric_limits<double>::infinity(), high = 0;
  for (const TRoot& r : roots) {
    if (r == TRoot{}) continue;
    low = std::min(low, std::abs(r));
    high = std::max(high, std::abs(r));
  }
  if (high == 0) return {{0, OmegaK}};
  std::vector<TRoot> points;
  const double step = std::pow(4 * high / low, 1.0 / (kGainTrials - 1));
  for (int i = 0; i < kGainTrials; ++i) points.push_back({0, low / 2 * std::pow(step, i)});
  return points;
}

// K of each output from H at the trial point where it is determined best: away from the output's
// roots, and where the output's voltage is not small beside the other unknowns (whose size its
// rounding error takes).
// vanishing: the outputs that are 0 everywhere, which keep K = 0.
bool FindGains(TNetworkSolver& solver, const TRoots& roots, const std::vector<bool>& vanishing,
               std::vector<TOutputRoots>& outputs) {
  const TNetworkPencil& pencil = solver.Pencil();
  std::vector<double> best(outputs.size(), -1);
  std::vector<std::complex<double>> x(static_cast<std::size_t>(solver.Size()));
  for (const TRoot& s : GainPoints(roots)) {
    if (!solver.SolveAt(s / OmegaK, x.data())) continue;
    double largest = 0;
    for (const auto& v : x) largest = std::max(largest, std::abs(v));
    for (std::size_t o = 0; o < outputs.size(); ++o) {
      TOutputRoots& out = outputs[o];
      const std::complex<double> h = x[static_cast<std::size_t>(pencil.OutputRows[o])];
      const double score = Clearance(s, out) * std::abs(h) / largest;
      if (vanishing[o] || score <= best[o]) continue;
      best[o] = score;
      out.Gain = (h / RationalAt(1, out.Zeros, out.Poles, s)).real();
    }
  }
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    if (!vanishing[o] && best[o] < 0) return false;
  }
  return true;
}

// The pencil of output `row` held at 0 with the input voltage u as one more unknown:
// [G −b0; eᵀ 0] + σ·[C −b1; 0 0].
std::pair<MatrixXd, MatrixXd> ZeroPencil(const TNetworkPencil& pencil, int row) {
  const Eigen::Index size = pencil.G.rows();
  MatrixXd g = MatrixXd::Zero(size + 1, size + 1), c = MatrixXd::Zero(size + 1, size + 1);
  g.topLeftCorner(size, size) = pencil.G;
  g.topRightCorner(size, 1) = -pencil.b0;
  g(size, row) = 1;
  c.topLeftCorner(size, size) = pencil.C;
  c.topRightCorner(size, 1) = -pencil.b1;
  return {g, c};
}

TRoots ToSeconds(const std::vector<std::complex<double>>& sigma) {
  TRoots roots;
  for (const auto& r : sigma) roots.push_back(r * OmegaK);
  return roots;
}

void SortRoots(TRoots& roots) {
  std::sort(roots.begin(), roots.end(), [](const TRoot& a, const TRoot& b) {
    const double ma = Size(a), mb = Size(b);
    if (ma != mb) return ma < mb;
    if (a.real() != b.real()) return a.real() < b.real();
    return a.imag() < b.imag();
  });
}

}  // namespace

TVariantRoots AnalyseNetwork(TNetworkSolver& solver) {
  TVariantRoots result;
  const TNetworkPencil& pencil = solver.Pencil();
  std::size_t exact = 0;
  auto poles = FiniteEigenvalues(pencil.G, pencil.C, &exact);
  if (!poles) return result;
  RefineEigenvalues(pencil.G, pencil.C, solver.Lu(), *poles, exact);
  result.Poles = ToSeconds(*poles);
  TRoots all = result.Poles;
  std::vector<bool> vanishing;
  TPencilLu lu;
  // The zero pencils border the network's: its pivots, then the input's voltage.
  std::vector<int> rows, cols;
  const bool ordered = solver.Lu().ReferenceOrder(rows, cols);
  rows.push_back(static_cast<int>(pencil.G.rows()));
  cols.push_back(static_cast<int>(pencil.G.rows()));
  for (int row : pencil.OutputRows) {
    TOutputRoots out;
    const auto [g, c] = ZeroPencil(pencil, row);
    auto zeros = FiniteEigenvalues(g, c, &exact);
    if (zeros) {
      if (ordered) lu.Prepare(g, c, solver.Reference(), rows, cols);
      else lu.Prepare(g, c, solver.Reference());
      RefineEigenvalues(g, c, lu, *zeros, exact);
    }
    // An output that is 0 everywhere leaves its pencil singular: no roots, and K = 0.
    vanishing.push_back(!zeros);
    if (zeros) {
      out.Poles = result.Poles;
      out.Zeros = ToSeconds(*zeros);
      Cancel(out.Poles, out.Zeros);
      all.insert(all.end(), out.Zeros.begin(), out.Zeros.end());
    }
    result.Outputs.push_back(std::move(out));
  }
  if (!FindGains(solver, all, vanishing, result.Outputs)) return result;
  for (TOutputRoots& out : result.Outputs) {
    SortRoots(out.Poles);
    SortRoots(out.Zeros);
  }
  SortRoots(result.Poles);
  result.Valid = true;
  return result;
}

TVariantRoots AnalyseVariant(const TCircuitModel& model, int variant) {
  if (!MeetsNodeRules(model) || variant < 1 || variant > ComputedAlternatives(model) + 1) {
    return {};
  }
  TNodeMap map;
  const int n = BuildNodeMap(model, map);
  const auto net = std::make_unique<TNetwork>();
  try {
    SetUpNetwork(model, map, n, variant, *net);
  } catch (const EFloatError&) {
    return {};
  }
  TNetworkSolver solver;
  solver.Prepare(model, map, n, *net, variant);
  return AnalyseNetwork(solver);
}

std::complex<double> PoleZeroResponse(const TOutputRoots& roots, double f) {
  return RationalAt(roots.Gain, roots.Zeros, roots.Poles, {0, 2 * std::numbers::pi * f});
}

double RootFrequency(TRoot s) { return std::abs(s) / (2 * std::numbers::pi); }

double RootQuality(TRoot s) { return std::abs(s) / (2 * std::fabs(s.real())); }

bool InRightHalfPlane(const TVariantRoots& roots, TRoot pole) {
  return pole.real() > kUnstable * Largest(roots.Poles);
}

std::optional<TRoot> UnstablePole(const TVariantRoots& roots) {
  std::optional<TRoot> rightmost;
  for (const TRoot& p : roots.Poles) {
    if (InRightHalfPlane(roots, p) && (!rightmost || p.real() > rightmost->real())) rightmost = p;
  }
  return rightmost;
}

std::string InstabilityWarning(const TCircuitModel& results) {
  for (int v = 1; v <= results.VarCount + 1; ++v) {
    const auto pole = UnstablePole(results.Roots[v - 1]);
    if (!pole) continue;
    std::string text = msg::Format(msg::kUnstableWarning, ValueToStr(RootFrequency(*pole), 2));
    if (HasVariants(results)) text += msg::kUnstableVariant + std::to_string(v);
    return text;
  }
  return "";
}
