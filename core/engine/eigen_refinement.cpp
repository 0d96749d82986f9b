#include "core/engine/eigen_refinement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/engine/elimination_kernel.h"

namespace {

using TComplex = std::complex<double>;
using TVector = std::vector<TComplex>;

constexpr int kSteps = 8;
// A step this small, relative to the eigenvalue, ends the iteration.
constexpr double kSettled = 1E-14;
// How far the refined value may lie from the estimate, relative to its size.
constexpr double kTrust = 1E-3;
// Two refined values this close, relative to their size, are taken to be the same one.
constexpr double kSame = 1E-9;

class TRayleighIteration {
 public:
  static constexpr int kBatch = TPencilLu::kBatch;

  TRayleighIteration(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TPencilLu& lu)
      : lu_(lu), size_(static_cast<int>(G.rows())), elements_(PencilElements(G, C)),
        x_(kBatch * size_), u_(x_.size()), cx_(x_.size()), cu_(x_.size()), alone_(4 * size_),
        gx_(size_), product_(size_) {}

  // The eigenvalues the iteration settles on from estimates[0..count), count ≤ kBatch, side by
  // side; nothing for an estimate from which it does not settle. A lane whose factorisation meets
  // a pivot of 0 starts again alone, where the pivots may be chosen afresh.
  void Refine(const TComplex* estimates, int count, std::optional<TComplex>* results) {
    TComplex sigma[kBatch];
    bool open[kBatch];
    for (int l = 0; l < kBatch; ++l) {
      sigma[l] = estimates[std::min(l, count - 1)];
      open[l] = l < count;
    }
    std::fill(x_.begin(), x_.end(), 1.0);
    std::fill(u_.begin(), u_.end(), 1.0);
    for (int step = 0; step < kSteps && std::count(open, open + count, true) > 0; ++step) {
      const unsigned factored = lu_.FactorBatch(sigma, false);
      // The lanes that have settled, and those past the estimates, solve what they held.
      for (int l = 0; l < count; ++l) {
        if (!open[l]) continue;
        Multiply(Lane(x_, l), false, Lane(cx_, l), nullptr);
        Multiply(Lane(u_, l), true, Lane(cu_, l), nullptr);
      }
      if (factored != 0) {
        lu_.SolveBatch(cx_.data(), x_.data());
        lu_.SolveTransposedBatch(cu_.data(), u_.data());
      }
      for (int l = 0; l < count; ++l) {
        if (!open[l]) continue;
        open[l] = false;
        if ((factored >> l & 1) == 0) {
          results[l] = RefineAlone(estimates[l]);
          continue;
        }
        const TStep next = Advance(Lane(x_, l), Lane(u_, l), sigma[l]);
        if (next == TStep::Settled) results[l] = sigma[l];
        open[l] = next == TStep::Going;
      }
    }
  }

 private:
  enum class TStep { Going, Settled, Failed };

  TComplex* Lane(TVector& v, int l) { return v.data() + l * size_; }

  // The same for one estimate, with vectors of its own, as the batch's lanes go on.
  std::optional<TComplex> RefineAlone(TComplex estimate) {
    TComplex sigma = estimate;
    TComplex* x = Lane(alone_, 0);
    TComplex* u = Lane(alone_, 1);
    TComplex* cx = Lane(alone_, 2);
    TComplex* cu = Lane(alone_, 3);
    std::fill(x, x + size_, 1.0);
    std::fill(u, u + size_, 1.0);
    for (int step = 0; step < kSteps; ++step) {
      const TPencilLu::TFactor outcome = lu_.Factor(sigma, false);
      // Exactly singular: σ is the eigenvalue.
      if (outcome == TPencilLu::TFactor::Singular) return sigma;
      if (outcome != TPencilLu::TFactor::Done) return std::nullopt;
      Multiply(x, false, cx, nullptr);
      Multiply(u, true, cu, nullptr);
      lu_.Solve(cx, x);
      lu_.SolveTransposed(cu, u);
      const TStep next = Advance(x, u, sigma);
      if (next == TStep::Settled) return sigma;
      if (next == TStep::Failed) return std::nullopt;
    }
    return std::nullopt;
  }

  // From the new right and left vectors x and u: their Rayleigh quotient −uᵀGx / uᵀCx as the
  // next σ.
  TStep Advance(TComplex* x, TComplex* u, TComplex& sigma) {
    if (!Normalise(x) || !Normalise(u)) return TStep::Failed;
    Multiply(x, false, product_.data(), &gx_);
    const TComplex den = Dot(u, product_.data());
    if (den == TComplex{}) return TStep::Failed;
    const TComplex next = -Dot(u, gx_.data()) / den;
    if (!std::isfinite(next.real()) || !std::isfinite(next.imag())) return TStep::Failed;
    const double change = std::abs(next - sigma);
    sigma = next;
    return change <= kSettled * std::abs(sigma) ? TStep::Settled : TStep::Going;
  }

  // cx = C·x and, where asked for, gx = G·x; or with the transposes.
  void Multiply(const TComplex* x, bool transposed, TComplex* cx, TVector* gx) const {
    std::fill(cx, cx + size_, TComplex{});
    if (gx != nullptr) std::fill(gx->begin(), gx->end(), TComplex{});
    for (const TPlanElement& e : elements_) {
      const int to = transposed ? e.col : e.row, from = transposed ? e.row : e.col;
      cx[to] += e.c * x[from];
      if (gx != nullptr) (*gx)[to] += e.g * x[from];
    }
  }

  // Scales x by a power of two to a largest element near 1; false for a vector of 0 or one that
  // is not finite.
  bool Normalise(TComplex* x) const {
    double largest = 0;
    for (int i = 0; i < size_; ++i) {
      largest = std::max({largest, std::fabs(x[i].real()), std::fabs(x[i].imag())});
    }
    if (!(largest > 0) || !std::isfinite(largest)) return false;
    const double scale = elimination::InverseScale(largest);
    for (int i = 0; i < size_; ++i) x[i] *= scale;
    return true;
  }

  TComplex Dot(const TComplex* u, const TComplex* v) const {
    double re = 0, im = 0;
    for (int i = 0; i < size_; ++i) {
      re += u[i].real() * v[i].real() - u[i].imag() * v[i].imag();
      im += u[i].real() * v[i].imag() + u[i].imag() * v[i].real();
    }
    return {re, im};
  }

  TPencilLu& lu_;
  const int size_;
  const std::vector<TPlanElement> elements_;
  TVector x_, u_, cx_, cu_;  // the right and left vectors of each lane, and C times them
  TVector alone_;            // the same four of an estimate refined alone
  TVector gx_, product_;     // G·x and C·x of one lane
};

double Size(TComplex z) { return std::abs(z); }

}  // namespace

void RefineEigenvalues(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TPencilLu& lu,
                       std::vector<TComplex>& values, std::size_t exact) {
  TRayleighIteration iteration(G, C, lu);
  std::vector<TComplex> refined = values;
  std::vector<bool> moved(values.size());
  std::vector<std::size_t> open;
  for (std::size_t i = exact; i < values.size(); ++i) {
    if (values[i] != TComplex{} && values[i].imag() >= 0) open.push_back(i);
  }
  constexpr int kBatch = TRayleighIteration::kBatch;
  for (std::size_t first = 0; first < open.size(); first += kBatch) {
    const int count = static_cast<int>(std::min<std::size_t>(kBatch, open.size() - first));
    TComplex estimates[kBatch];
    std::optional<TComplex> results[kBatch];
    for (int l = 0; l < count; ++l) estimates[l] = values[open[first + l]];
    iteration.Refine(estimates, count, results);
    for (int l = 0; l < count; ++l) {
      const TComplex v = estimates[l];
      const auto& r = results[l];
      if (!r || Size(*r - v) > kTrust * Size(v)) continue;
      // A real estimate stays real; the upper one of a pair stays upper.
      refined[open[first + l]] = v.imag() == 0 ? TComplex(r->real(), 0) : *r;
      moved[open[first + l]] = true;
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].imag() >= 0) continue;
    const auto partner = std::find(values.begin(), values.end(), std::conj(values[i]));
    if (partner == values.end()) continue;
    const std::size_t p = static_cast<std::size_t>(partner - values.begin());
    refined[i] = std::conj(refined[p]);
    moved[i] = moved[p];
  }
  // Two estimates that settled on one place: that eigenvalue was found twice and another one
  // not at all, so both keep their estimates (unless they were one double root to begin with).
  std::vector<bool> keep(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      const double size = std::max(Size(refined[i]), Size(refined[j]));
      if (!moved[i] || !moved[j] || Size(refined[i] - refined[j]) > kSame * size) continue;
      if (Size(values[i] - values[j]) > 1E-6 * size) keep[i] = keep[j] = true;
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!keep[i]) values[i] = refined[i];
  }
}
