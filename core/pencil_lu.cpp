#include "core/pencil_lu.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

// The elimination in one pivot order. Slots number the elements of the factors that can be
// non-zero; the steps' lists are flattened with their bounds in *Begin.
struct TEliminationPlan {
  std::vector<int> rowOf, colOf;  // the original row and column of each step's pivot
  int slots = 0;
  std::vector<double> g, c;       // the pencil's elements by slot, 0 for the fill
  std::vector<int> slotRow;       // the original row of each slot
  std::vector<int> pivot;                 // slot of each step's pivot
  std::vector<int> lBegin, lSlot, lRow;   // column below the pivot; lRow: the row's step
  std::vector<int> uBegin, uSlot, uCol;   // row right of the pivot; uCol: the column's step
  std::vector<int> tBegin, target;        // the updates, one per pair of the two lists
};

namespace {

// A pivot may be chosen within this fraction of its column's largest element, and is kept
// within the next.
constexpr double kChoose = 0.5;
constexpr double kKeep = 0.1;

// |z| up to a factor √2, without the square root and without overflow.
double Magnitude(double re, double im) { return std::max(std::fabs(re), std::fabs(im)); }

// 1 / z: one division where |z|² is a normal number, else scaled so that the square neither
// overflows nor underflows.
void Inverse(double re, double im, double& ir, double& ii) {
  const double d = re * re + im * im;
  if (std::isnormal(d)) {
    const double q = 1 / d;
    ir = re * q;
    ii = -im * q;
    return;
  }
  const double scale = 1 / Magnitude(re, im), ar = re * scale, ai = im * scale;
  const double q = scale / (ar * ar + ai * ai);
  ir = ar * q;
  ii = -ai * q;
}

// A power of two within a factor of 2 of 1/x, so that scaling by it is exact, taken from x's
// exponent bits; 1 for 0, a subnormal x and what is not finite.
double InverseScale(double x) {
  const uint64_t exponent = (std::bit_cast<uint64_t>(x) >> 52) & 0x7ff;
  if (!(x > 0) || exponent == 0 || exponent == 0x7ff) return 1.0;
  // x lies in [2^(e − 1023), 2^(e − 1022)); 2^(1023 − e) has the exponent field 2046 − e.
  return std::bit_cast<double>((2046 - exponent) << 52);
}

struct TElement {
  int row, col;
  double g, c;
};

std::unique_ptr<TEliminationPlan> MakePlan(int n, const std::vector<int>& rows,
                                           const std::vector<int>& cols,
                                           const std::vector<TElement>& elements) {
  auto plan = std::make_unique<TEliminationPlan>();
  plan->rowOf = rows;
  plan->colOf = cols;
  std::vector<int> rowStep(n), colStep(n);
  for (int k = 0; k < n; ++k) rowStep[rows[k]] = colStep[cols[k]] = k;
  std::vector<int> slot(static_cast<std::size_t>(n * n), -1);
  const auto at = [&](int i, int j) -> int& { return slot[static_cast<std::size_t>(i * n + j)]; };
  for (const TElement& e : elements) at(rowStep[e.row], colStep[e.col]) = 0;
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
  plan->g.resize(static_cast<std::size_t>(plan->slots));
  plan->c.resize(static_cast<std::size_t>(plan->slots));
  plan->slotRow.resize(static_cast<std::size_t>(plan->slots));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (at(i, j) >= 0) plan->slotRow[at(i, j)] = rows[i];
    }
  }
  for (const TElement& e : elements) {
    const int s = at(rowStep[e.row], colStep[e.col]);
    plan->g[s] = e.g;
    plan->c[s] = e.c;
  }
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
  for (int i = 0; i < size_; ++i) {
    for (int j = 0; j < size_; ++j) {
      if (G(i, j) != 0 || C(i, j) != 0) entries_.push_back({i, j, G(i, j), C(i, j)});
    }
  }
  reference_ = reference;
  decades_.clear();
  other_.reset();
  current_ = nullptr;
}

void TPencilLu::Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference,
                        const std::vector<int>& rows, const std::vector<int>& cols) {
  Prepare(G, C, reference);
  std::unique_ptr<TEliminationPlan> made;
  Use(made, rows, cols);
  decades_[Decade(reference)] = std::move(made);
}

bool TPencilLu::ReferenceOrder(std::vector<int>& rows, std::vector<int>& cols) {
  const TEliminationPlan* plan = DecadePlan(Decade(reference_));
  if (plan == nullptr) return false;
  rows = plan->rowOf;
  cols = plan->colOf;
  return true;
}

int TPencilLu::Decade(TComplex sigma) {
  const double size = Magnitude(sigma.real(), sigma.imag());
  return size > 0 ? static_cast<int>(std::lround(std::log10(size))) : kNoDecade;
}

// The plan of a decade is that of its neighbour towards the reference's decade while its pivots
// pass at j·10^decade, else one chosen there: a function of the pencil alone, whichever decade
// was asked for first.
const TEliminationPlan* TPencilLu::DecadePlan(int decade) {
  if (const auto found = decades_.find(decade); found != decades_.end()) {
    return found->second.get();
  }
  const int home = Decade(reference_);
  const TComplex point = decade == kNoDecade ? TComplex{} : TComplex(0, std::pow(10.0, decade));
  std::shared_ptr<TEliminationPlan> plan;
  if (decade != home && decade != kNoDecade) {
    const TEliminationPlan* next = DecadePlan(decade + (decade < home ? 1 : -1));
    if (next != nullptr && Replay(*next, point, true)) plan = decades_[decade + (decade < home ? 1 : -1)];
  }
  std::vector<int> rows, cols;
  if (!plan && Choose(point, rows, cols) == TFactor::Done) {
    std::unique_ptr<TEliminationPlan> made;
    Use(made, rows, cols);
    plan = std::move(made);
  }
  decades_[decade] = plan;
  return plan.get();
}

// Markowitz's rule on a dense copy: among the elements within kChoose of their column's largest,
// the one whose row and column hold the fewest others; ties go to the larger element, then to
// the first in row order.
TPencilLu::TFactor TPencilLu::Choose(TComplex sigma, std::vector<int>& rows,
                                     std::vector<int>& cols) const {
  const int n = size_;
  const auto index = [n](int i, int j) { return static_cast<std::size_t>(i * n + j); };
  std::vector<double> re(static_cast<std::size_t>(n * n)), im(re.size());
  std::vector<char> present(re.size());
  std::vector<int> rowCount(n), colCount(n);
  std::vector<char> rowDone(n), colDone(n);
  std::vector<double> rowMax(n);
  for (const TEntry& e : entries_) {
    const std::size_t at = index(e.row, e.col);
    re[at] = e.g + sigma.real() * e.c;
    im[at] = sigma.imag() * e.c;
    if (!std::isfinite(re[at]) || !std::isfinite(im[at])) return TFactor::NotFinite;
    rowMax[e.row] = std::max(rowMax[e.row], Magnitude(re[at], im[at]));
    present[at] = 1;
    ++rowCount[e.row];
    ++colCount[e.col];
  }
  for (const TEntry& e : entries_) {
    const double scale = InverseScale(rowMax[e.row]);
    re[index(e.row, e.col)] *= scale;
    im[index(e.row, e.col)] *= scale;
  }
  // The present elements of each row and column, for the scans below.
  std::vector<std::vector<int>> rowCols(n), colRows(n);
  for (const TEntry& e : entries_) {
    rowCols[e.row].push_back(e.col);
    colRows[e.col].push_back(e.row);
  }
  rows.clear();
  cols.clear();
  std::vector<double> colMax(n);
  std::vector<int> below, right;
  for (int k = 0; k < n; ++k) {
    std::fill(colMax.begin(), colMax.end(), 0.0);
    for (int i = 0; i < n; ++i) {
      if (rowDone[i]) continue;
      for (int j : rowCols[i]) {
        const std::size_t at = index(i, j);
        if (!colDone[j]) colMax[j] = std::max(colMax[j], Magnitude(re[at], im[at]));
      }
    }
    int p = -1, q = -1;
    long cost = 0;
    double ratio = 0;
    for (int i = 0; i < n; ++i) {
      if (rowDone[i]) continue;
      for (int j : rowCols[i]) {
        const std::size_t at = index(i, j);
        if (colDone[j]) continue;
        const double size = Magnitude(re[at], im[at]);
        if (!(size > 0) || size < kChoose * colMax[j]) continue;
        const long c = static_cast<long>(rowCount[i] - 1) * (colCount[j] - 1);
        if (p < 0 || c < cost || (c == cost && size / colMax[j] > ratio) ||
            (c == cost && size / colMax[j] == ratio && (i < p || (i == p && j < q)))) {
          p = i;
          q = j;
          cost = c;
          ratio = size / colMax[j];
        }
      }
    }
    if (p < 0) {
      for (double v : colMax) {
        if (!std::isfinite(v)) return TFactor::NotFinite;
      }
      return TFactor::Singular;
    }
    rows.push_back(p);
    cols.push_back(q);
    rowDone[p] = colDone[q] = 1;
    below.clear();
    right.clear();
    for (int i : colRows[q]) {
      if (!rowDone[i]) below.push_back(i);
    }
    for (int j : rowCols[p]) {
      if (!colDone[j]) right.push_back(j);
    }
    for (int j : right) --colCount[j];
    double ir, ii;
    Inverse(re[index(p, q)], im[index(p, q)], ir, ii);
    for (int i : below) {
      --rowCount[i];
      const std::size_t iq = index(i, q);
      const double lr = re[iq] * ir - im[iq] * ii, li = re[iq] * ii + im[iq] * ir;
      for (int j : right) {
        const std::size_t ij = index(i, j), pj = index(p, j);
        if (!present[ij]) {
          present[ij] = 1;
          ++rowCount[i];
          ++colCount[j];
          rowCols[i].push_back(j);
          colRows[j].push_back(i);
        }
        re[ij] -= lr * re[pj] - li * im[pj];
        im[ij] -= lr * im[pj] + li * re[pj];
      }
    }
  }
  return TFactor::Done;
}

void TPencilLu::Use(std::unique_ptr<TEliminationPlan>& plan, const std::vector<int>& rows,
                    const std::vector<int>& cols) {
  if (!plan || plan->rowOf != rows || plan->colOf != cols) {
    std::vector<TElement> elements;
    for (const TEntry& e : entries_) elements.push_back({e.row, e.col, e.g, e.c});
    plan = MakePlan(size_, rows, cols, elements);
  }
  current_ = plan.get();
}

TPencilLu::TFactor TPencilLu::Factor(TComplex sigma, bool checkPivots) {
  const TEliminationPlan* decade = DecadePlan(Decade(checkPivots ? sigma : reference_));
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
  re_.resize(static_cast<std::size_t>(plan.slots));
  im_.resize(static_cast<std::size_t>(plan.slots));
  invRe_.resize(static_cast<std::size_t>(size_));
  invIm_.resize(static_cast<std::size_t>(size_));
  double* re = re_.data();
  double* im = im_.data();
  std::fill(scale_.begin(), scale_.end(), 0.0);
  for (int s = 0; s < plan.slots; ++s) {
    re[s] = plan.g[s] + sr * plan.c[s];
    im[s] = si * plan.c[s];
    double& largest = scale_[plan.slotRow[s]];
    largest = std::max(largest, Magnitude(re[s], im[s]));
  }
  for (double& scale : scale_) scale = InverseScale(scale);
  for (int s = 0; s < plan.slots; ++s) {
    re[s] *= scale_[plan.slotRow[s]];
    im[s] *= scale_[plan.slotRow[s]];
  }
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
    double ir, ii;
    Inverse(pr, pi, ir, ii);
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
  const double* re = re_.data();
  const double* im = im_.data();
  for (int k = 0; k < size_; ++k) y[k] = scale_[plan.rowOf[k]] * b[plan.rowOf[k]];
  for (int k = 0; k < size_; ++k) {
    const TComplex yk = y[k];
    for (int l = plan.lBegin[k]; l < plan.lBegin[k + 1]; ++l) {
      SubtractProduct(y[plan.lRow[l]], re[plan.lSlot[l]], im[plan.lSlot[l]], yk);
    }
  }
  for (int k = size_ - 1; k >= 0; --k) {
    double sr = y[k].real(), si = y[k].imag();
    for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u) {
      const double ar = re[plan.uSlot[u]], ai = im[plan.uSlot[u]];
      const TComplex v = y[plan.uCol[u]];
      sr -= ar * v.real() - ai * v.imag();
      si -= ar * v.imag() + ai * v.real();
    }
    y[k] = Times({sr, si}, invRe_[k], invIm_[k]);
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
