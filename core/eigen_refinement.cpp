#include "core/eigen_refinement.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

struct TElement {
  int row, col;
  double g, c;
};

class TRayleighIteration {
 public:
  TRayleighIteration(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TPencilLu& lu)
      : lu_(lu), size_(static_cast<int>(G.rows())), x_(size_), u_(size_), cx_(size_), cu_(size_),
        gx_(size_) {
    for (int i = 0; i < size_; ++i) {
      for (int j = 0; j < size_; ++j) {
        if (G(i, j) != 0 || C(i, j) != 0) elements_.push_back({i, j, G(i, j), C(i, j)});
      }
    }
  }

  // The eigenvalue the iteration settles on from the estimate; nothing when it does not.
  std::optional<TComplex> Refine(TComplex estimate) {
    TComplex sigma = estimate;
    TVector& x = x_;
    TVector& u = u_;
    TVector& cx = cx_;
    TVector& cu = cu_;
    TVector& gx = gx_;
    std::fill(x.begin(), x.end(), 1.0);
    std::fill(u.begin(), u.end(), 1.0);
    for (int step = 0; step < kSteps; ++step) {
      const TPencilLu::TFactor outcome = lu_.Factor(sigma, false);
      // Exactly singular: σ is the eigenvalue.
      if (outcome == TPencilLu::TFactor::Singular) return sigma;
      if (outcome != TPencilLu::TFactor::Done) return std::nullopt;
      Multiply(x, false, cx, gx);
      Multiply(u, true, cu, gx);
      lu_.Solve(cx.data(), x.data());
      lu_.SolveTransposed(cu.data(), u.data());
      if (!Normalise(x) || !Normalise(u)) return std::nullopt;
      Multiply(x, false, cx, gx);
      const TComplex den = Dot(u, cx);
      if (den == TComplex{}) return std::nullopt;
      const TComplex next = -Dot(u, gx) / den;
      if (!std::isfinite(next.real()) || !std::isfinite(next.imag())) return std::nullopt;
      const double change = std::abs(next - sigma);
      sigma = next;
      if (change <= kSettled * std::abs(sigma)) return sigma;
    }
    return std::nullopt;
  }

 private:
  // cx = C·x and gx = G·x, or with the transposes.
  void Multiply(const TVector& x, bool transposed, TVector& cx, TVector& gx) const {
    std::fill(cx.begin(), cx.end(), TComplex{});
    std::fill(gx.begin(), gx.end(), TComplex{});
    for (const TElement& e : elements_) {
      const int to = transposed ? e.col : e.row, from = transposed ? e.row : e.col;
      cx[to] += e.c * x[from];
      gx[to] += e.g * x[from];
    }
  }

  static bool Normalise(TVector& x) {
    double largest = 0;
    for (const TComplex& v : x) largest = std::max({largest, std::fabs(v.real()), std::fabs(v.imag())});
    if (!(largest > 0) || !std::isfinite(largest)) return false;
    for (TComplex& v : x) v /= largest;
    return true;
  }

  static TComplex Dot(const TVector& u, const TVector& v) {
    TComplex sum = 0;
    for (std::size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
    return sum;
  }

  TPencilLu& lu_;
  const int size_;
  std::vector<TElement> elements_;
  TVector x_, u_, cx_, cu_, gx_;  // the vectors of the iteration and their products
};

double Size(TComplex z) { return std::abs(z); }

}  // namespace

void RefineEigenvalues(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TPencilLu& lu,
                       std::vector<TComplex>& values) {
  TRayleighIteration iteration(G, C, lu);
  std::vector<TComplex> refined = values;
  std::vector<bool> moved(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TComplex v = values[i];
    if (v == TComplex{} || v.imag() < 0) continue;
    const auto r = iteration.Refine(v);
    if (!r || Size(*r - v) > kTrust * Size(v)) continue;
    // A real estimate stays real; the upper one of a pair stays upper.
    refined[i] = v.imag() == 0 ? TComplex(r->real(), 0) : *r;
    moved[i] = true;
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
