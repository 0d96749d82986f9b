#include "core/pencil_lu.h"

#include <algorithm>
#include <cmath>

// The elimination in one pivot order. Slots number the elements of the factors that can be
// non-zero; the steps' lists are flattened with their bounds in *Begin.
struct TEliminationPlan {
  std::vector<int> rowOf, colOf;  // the original row and column of each step's pivot
  std::vector<int> entrySlot;     // the slot of each of the pencil's elements
  int slots = 0;
  std::vector<int> pivot;                 // slot of each step's pivot
  std::vector<int> lBegin, lSlot, lRow;   // column below the pivot; lRow: the row's step
  std::vector<int> uBegin, uSlot, uCol;   // row right of the pivot; uCol: the column's step
  std::vector<int> tBegin, target;        // the updates, one per pair of the two lists
};

namespace {

// A pivot may be chosen within this fraction of its column's largest element, and is kept
// within the next.
constexpr double kChoose = 0.1;
constexpr double kKeep = 0.01;

// |z| up to a factor √2, without the square root and without overflow.
double Magnitude(double re, double im) { return std::max(std::fabs(re), std::fabs(im)); }

// The power of two nearest to 1/x, so that scaling by it is exact.
double InverseScale(double x) { return x > 0 ? std::exp2(-std::round(std::log2(x))) : 1.0; }

std::unique_ptr<TEliminationPlan> MakePlan(int n, const std::vector<int>& rows,
                                           const std::vector<int>& cols,
                                           const std::vector<std::pair<int, int>>& elements) {
  auto plan = std::make_unique<TEliminationPlan>();
  plan->rowOf = rows;
  plan->colOf = cols;
  std::vector<int> rowStep(n), colStep(n);
  for (int k = 0; k < n; ++k) rowStep[rows[k]] = colStep[cols[k]] = k;
  std::vector<int> slot(static_cast<std::size_t>(n * n), -1);
  const auto at = [&](int i, int j) -> int& { return slot[static_cast<std::size_t>(i * n + j)]; };
  for (const auto& [r, c] : elements) at(rowStep[r], colStep[c]) = 0;
  // The fill: every pair of the pivot's column and row below and right of it.
  for (int k = 0; k < n; ++k) {
    for (int i = k + 1; i < n; ++i) {
      if (at(i, k) < 0) continue;
      for (int j = k + 1; j < n; ++j) {
        if (at(k, j) >= 0) at(i, j) = 0;
      }
    }
  }
  for (int& s : slot) {
    if (s >= 0) s = plan->slots++;
  }
  for (const auto& [r, c] : elements) plan->entrySlot.push_back(at(rowStep[r], colStep[c]));
  for (int k = 0; k < n; ++k) {
    plan->pivot.push_back(at(k, k));
    plan->lBegin.push_back(static_cast<int>(plan->lSlot.size()));
    plan->uBegin.push_back(static_cast<int>(plan->uSlot.size()));
    plan->tBegin.push_back(static_cast<int>(plan->target.size()));
    for (int j = k + 1; j < n; ++j) {
      if (at(k, j) < 0) continue;
      plan->uSlot.push_back(at(k, j));
      plan->uCol.push_back(j);
    }
    for (int i = k + 1; i < n; ++i) {
      if (at(i, k) < 0) continue;
      plan->lSlot.push_back(at(i, k));
      plan->lRow.push_back(i);
      for (int j = k + 1; j < n; ++j) {
        if (at(k, j) >= 0) plan->target.push_back(at(i, j));
      }
    }
  }
  plan->lBegin.push_back(static_cast<int>(plan->lSlot.size()));
  plan->uBegin.push_back(static_cast<int>(plan->uSlot.size()));
  plan->tBegin.push_back(static_cast<int>(plan->target.size()));
  return plan;
}

}  // namespace

TPencilLu::TPencilLu() = default;
TPencilLu::~TPencilLu() = default;
TPencilLu::TPencilLu(TPencilLu&&) noexcept = default;
TPencilLu& TPencilLu::operator=(TPencilLu&&) noexcept = default;

void TPencilLu::Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference) {
  size_ = static_cast<int>(G.rows());
  entries_.clear();
  scale_.assign(static_cast<std::size_t>(size_), 1.0);
  const double r = std::abs(reference);
  for (int i = 0; i < size_; ++i) {
    double largest = 0;
    for (int j = 0; j < size_; ++j) {
      largest = std::max({largest, std::fabs(G(i, j)), r * std::fabs(C(i, j))});
    }
    const double s = scale_[i] = InverseScale(largest);
    for (int j = 0; j < size_; ++j) {
      if (G(i, j) != 0 || C(i, j) != 0) entries_.push_back({i, j, s * G(i, j), s * C(i, j)});
    }
  }
  decades_.clear();
  other_.reset();
  current_ = nullptr;
}

const TEliminationPlan* TPencilLu::DecadePlan(TComplex sigma) {
  const double size = Magnitude(sigma.real(), sigma.imag());
  const int decade = size > 0 ? static_cast<int>(std::lround(std::log10(size))) : -400;
  const auto found = decades_.find(decade);
  if (found != decades_.end()) return found->second.get();
  std::unique_ptr<TEliminationPlan>& plan = decades_[decade];
  std::vector<int> rows, cols;
  if (Choose({0, std::pow(10.0, decade)}, rows, cols) == TFactor::Done) Use(plan, rows, cols);
  return plan.get();
}

// Markowitz's rule on a dense copy: among the elements within kChoose of their column's largest,
// the one whose row and column hold the fewest others; ties go to the larger element, then to
// the first in row order.
TPencilLu::TFactor TPencilLu::Choose(TComplex sigma, std::vector<int>& rows,
                                     std::vector<int>& cols) const {
  const int n = size_;
  const auto index = [n](int i, int j) { return static_cast<std::size_t>(i * n + j); };
  std::vector<TComplex> a(static_cast<std::size_t>(n * n));
  std::vector<char> present(a.size());
  std::vector<int> rowCount(n), colCount(n);
  std::vector<char> rowDone(n), colDone(n);
  for (const TEntry& e : entries_) {
    a[index(e.row, e.col)] = {e.g + sigma.real() * e.c, sigma.imag() * e.c};
    present[index(e.row, e.col)] = 1;
    ++rowCount[e.row];
    ++colCount[e.col];
  }
  rows.clear();
  cols.clear();
  std::vector<double> colMax(n);
  for (int k = 0; k < n; ++k) {
    std::fill(colMax.begin(), colMax.end(), 0.0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n && !rowDone[i]; ++j) {
        if (colDone[j] || !present[index(i, j)]) continue;
        const TComplex v = a[index(i, j)];
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return TFactor::NotFinite;
        colMax[j] = std::max(colMax[j], Magnitude(v.real(), v.imag()));
      }
    }
    int p = -1, q = -1;
    long cost = 0;
    double ratio = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n && !rowDone[i]; ++j) {
        if (colDone[j] || !present[index(i, j)]) continue;
        const double size = Magnitude(a[index(i, j)].real(), a[index(i, j)].imag());
        if (size == 0 || size < kChoose * colMax[j]) continue;
        const long c = static_cast<long>(rowCount[i] - 1) * (colCount[j] - 1);
        if (p < 0 || c < cost || (c == cost && size / colMax[j] > ratio)) {
          p = i;
          q = j;
          cost = c;
          ratio = size / colMax[j];
        }
      }
    }
    if (p < 0) return TFactor::Singular;
    rows.push_back(p);
    cols.push_back(q);
    rowDone[p] = colDone[q] = 1;
    for (int j = 0; j < n; ++j) {
      if (!colDone[j] && present[index(p, j)]) --colCount[j];
    }
    for (int i = 0; i < n; ++i) {
      if (rowDone[i] || !present[index(i, q)]) continue;
      --rowCount[i];
      const TComplex l = a[index(i, q)] / a[index(p, q)];
      for (int j = 0; j < n; ++j) {
        if (colDone[j] || !present[index(p, j)]) continue;
        if (!present[index(i, j)]) {
          present[index(i, j)] = 1;
          ++rowCount[i];
          ++colCount[j];
        }
        a[index(i, j)] -= l * a[index(p, j)];
      }
    }
  }
  return TFactor::Done;
}

void TPencilLu::Use(std::unique_ptr<TEliminationPlan>& plan, const std::vector<int>& rows,
                    const std::vector<int>& cols) {
  if (!plan || plan->rowOf != rows || plan->colOf != cols) {
    std::vector<std::pair<int, int>> elements;
    for (const TEntry& e : entries_) elements.emplace_back(e.row, e.col);
    plan = MakePlan(size_, rows, cols, elements);
  }
  current_ = plan.get();
}

TPencilLu::TFactor TPencilLu::Factor(TComplex sigma, bool checkPivots) {
  const TEliminationPlan* decade = DecadePlan(sigma);
  if (decade != nullptr && Replay(*decade, sigma, checkPivots)) {
    current_ = decade;
    return TFactor::Done;
  }
  std::vector<int> rows, cols;
  const TFactor chosen = Choose(sigma, rows, cols);
  if (chosen != TFactor::Done) return chosen;
  Use(other_, rows, cols);
  // Chosen at this σ, the pivots pass; the check is left out so that rounding at the edge of
  // the threshold cannot refuse them.
  return Replay(*other_, sigma, false) ? TFactor::Done : TFactor::Singular;
}

bool TPencilLu::Replay(const TEliminationPlan& plan, TComplex sigma, bool check) {
  const double sr = sigma.real(), si = sigma.imag();
  re_.assign(static_cast<std::size_t>(plan.slots), 0.0);
  im_.assign(static_cast<std::size_t>(plan.slots), 0.0);
  invRe_.resize(static_cast<std::size_t>(size_));
  invIm_.resize(static_cast<std::size_t>(size_));
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    const int s = plan.entrySlot[e];
    re_[s] = entries_[e].g + sr * entries_[e].c;
    im_[s] = si * entries_[e].c;
  }
  double* re = re_.data();
  double* im = im_.data();
  for (int k = 0; k < size_; ++k) {
    const double pr = re[plan.pivot[k]], pi = im[plan.pivot[k]];
    const double pivot = Magnitude(pr, pi);
    if (check) {
      double largest = 0;
      for (int l = plan.lBegin[k]; l < plan.lBegin[k + 1]; ++l) {
        largest = std::max(largest, Magnitude(re[plan.lSlot[l]], im[plan.lSlot[l]]));
      }
      if (!(pivot > 0) || pivot < kKeep * largest) return false;
    } else if (pivot == 0) {
      return false;
    }
    // 1 / pivot, scaled so that its square cannot overflow.
    const double q = 1 / pivot, ar = pr * q, ai = pi * q, d = ar * ar + ai * ai;
    const double ir = ar / d * q, ii = -ai / d * q;
    invRe_[k] = ir;
    invIm_[k] = ii;
    const int* target = plan.target.data() + plan.tBegin[k];
    for (int l = plan.lBegin[k]; l < plan.lBegin[k + 1]; ++l) {
      const int s = plan.lSlot[l];
      const double mr = re[s] * ir - im[s] * ii, mi = re[s] * ii + im[s] * ir;
      re[s] = mr;
      im[s] = mi;
      for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u, ++target) {
        const int from = plan.uSlot[u];
        re[*target] -= mr * re[from] - mi * im[from];
        im[*target] -= mr * im[from] + mi * re[from];
      }
    }
  }
  return true;
}

namespace {

// z −= a·b with the elements a of the factors.
inline void SubtractProduct(std::complex<double>& z, double ar, double ai, std::complex<double> b) {
  z = {z.real() - (ar * b.real() - ai * b.imag()), z.imag() - (ar * b.imag() + ai * b.real())};
}

inline std::complex<double> Times(std::complex<double> z, double ar, double ai) {
  return {z.real() * ar - z.imag() * ai, z.real() * ai + z.imag() * ar};
}

}  // namespace

void TPencilLu::Solve(const TComplex* b, TComplex* x) {
  const TEliminationPlan& plan = *current_;
  work_.resize(static_cast<std::size_t>(size_));
  TComplex* y = work_.data();
  for (int k = 0; k < size_; ++k) y[k] = scale_[plan.rowOf[k]] * b[plan.rowOf[k]];
  for (int k = 0; k < size_; ++k) {
    for (int l = plan.lBegin[k]; l < plan.lBegin[k + 1]; ++l) {
      SubtractProduct(y[plan.lRow[l]], re_[plan.lSlot[l]], im_[plan.lSlot[l]], y[k]);
    }
  }
  for (int k = size_ - 1; k >= 0; --k) {
    for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u) {
      SubtractProduct(y[k], re_[plan.uSlot[u]], im_[plan.uSlot[u]], y[plan.uCol[u]]);
    }
    y[k] = Times(y[k], invRe_[k], invIm_[k]);
  }
  for (int k = 0; k < size_; ++k) x[plan.colOf[k]] = y[k];
}

// With P·S·(G + σC)·Q = L·U: Uᵀ·t = Qᵀ·b, then Lᵀ·w = t, and x = S·Pᵀ·w.
void TPencilLu::SolveTransposed(const TComplex* b, TComplex* x) {
  const TEliminationPlan& plan = *current_;
  work_.resize(static_cast<std::size_t>(size_));
  TComplex* y = work_.data();
  for (int k = 0; k < size_; ++k) y[k] = b[plan.colOf[k]];
  for (int k = 0; k < size_; ++k) {
    y[k] = Times(y[k], invRe_[k], invIm_[k]);
    for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u) {
      SubtractProduct(y[plan.uCol[u]], re_[plan.uSlot[u]], im_[plan.uSlot[u]], y[k]);
    }
  }
  for (int k = size_ - 1; k >= 0; --k) {
    for (int l = plan.lBegin[k]; l < plan.lBegin[k + 1]; ++l) {
      SubtractProduct(y[k], re_[plan.lSlot[l]], im_[plan.lSlot[l]], y[plan.lRow[l]]);
    }
  }
  for (int k = 0; k < size_; ++k) x[plan.rowOf[k]] = scale_[plan.rowOf[k]] * y[k];
}
