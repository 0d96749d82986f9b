#include "core/batch_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kLanes = TBatchSolver::kLanes;

struct alignas(kLanes * sizeof(double)) TLane {
  double v[kLanes];
};

// One non-zero element of Y (or of the right side) in a top row and the places of the real
// system it fills: [i][j], [i][n + j], [n + i][n + j] and [n + i][j] (indices into the dense
// matrix); for the right side, b[i] and b[n + i] are the column c of rows i and n + i.
struct TEntry {
  double g, l, c, a;
  double ampF;  // 1000 / f(g) in an OP output row, else 0
  uint16_t re, im, lowRe, lowIm;
};

uint64_t Bit(int k) { return uint64_t{1} << k; }

}  // namespace

struct TBatchPlan {
  int n = 0;
  int c = 0;      // unknowns; the matrix has c rows and c + 1 columns, the last one is b
  int width = 0;  // c + 1
  std::vector<TEntry> entries, rightSide;
  // Elements that the elimination fills in; they start at 0 in every batch.
  std::vector<uint16_t> fill;
  // Per column j: row count, later-column count, the rows that hold a non-zero in column j (j
  // first), the later columns (b included) that one of these rows holds a non-zero in.
  std::vector<uint16_t> steps;
  // Per row j: the columns of the triangle right of the diagonal that can be non-zero.
  std::vector<uint16_t> backStart, backCol;
  // The augmented matrix [A | b], row-major, one lane vector per element; the diagonal.
  std::vector<TLane> a, d;
};

namespace {

// Follows the non-zero pattern through the elimination and writes the plan.
class TPlanner {
 public:
  TPlanner(TBatchPlan& plan, const TNetwork& net, int n) : p_(plan), net_(net) {
    // The vectors keep their memory from one variant to the next.
    for (auto* list : {&p_.fill, &p_.steps, &p_.backStart, &p_.backCol}) list->clear();
    p_.entries.clear();
    p_.rightSide.clear();
    p_.n = n;
    p_.c = 2 * n;
    p_.width = p_.c + 1;
  }

  void Run() {
    CollectEntries();
    for (int j = 0; j < p_.c; ++j) EliminationStep(j);
    BackSubstitution();
    // Elements outside the pattern are read as zeros and never written.
    p_.a.assign(static_cast<std::size_t>(p_.c) * p_.width, TLane{});
    p_.d.resize(p_.c);
  }

 private:
  uint16_t Set(int r, int k) {
    pattern_[r] |= Bit(k);
    return static_cast<uint16_t>(r * p_.width + k);
  }

  void Fill(int r, int k) {
    if (pattern_[r] & Bit(k)) return;
    p_.fill.push_back(Set(r, k));
  }

  // The columns after j, b included.
  uint64_t Later(int j) const { return (Bit(p_.width) - 1) & ~((Bit(j) << 1) - 1); }

  void CollectEntries() {
    const int n = p_.n;
    const int b = p_.c;
    for (int i = 0; i < n; ++i) {
      const double ampF = net_.AmpF[i + 1];
      for (int j = 0; j < n; ++j) {
        const TEntry e{net_.MatG[i + 1][j + 1], net_.MatL[i + 1][j + 1], net_.MatC[i + 1][j + 1],
                       net_.MatA[i + 1][j + 1], ampF, 0, 0, 0, 0};
        if (e.g == 0 && e.l == 0 && e.c == 0 && e.a == 0) continue;
        p_.entries.push_back(e);
        TEntry& stored = p_.entries.back();
        stored.re = Set(i, j);
        stored.im = Set(i, n + j);
        stored.lowRe = Set(n + i, n + j);
        stored.lowIm = Set(n + i, j);
      }
      const TEntry r{net_.InG[i + 1], net_.InL[i + 1], net_.InC[i + 1], net_.InA[i + 1], ampF,
                     0, 0, 0, 0};
      if (r.g == 0 && r.l == 0 && r.c == 0 && r.a == 0) continue;
      p_.rightSide.push_back(r);
      p_.rightSide.back().re = Set(i, b);
      p_.rightSide.back().im = Set(n + i, b);
    }
  }

  void EliminationStep(int j) {
    Fill(j, j);  // u always lands on the diagonal
    std::vector<uint16_t> rows;
    uint64_t later = 0;
    for (int i = j; i < p_.c; ++i) {
      if (!(pattern_[i] & Bit(j))) continue;
      rows.push_back(static_cast<uint16_t>(i));
      later |= pattern_[i] & Later(j);
    }
    for (int i : rows) {
      for (uint64_t cols = later; cols != 0; cols &= cols - 1) Fill(i, std::countr_zero(cols));
    }
    p_.steps.push_back(static_cast<uint16_t>(rows.size()));
    p_.steps.push_back(static_cast<uint16_t>(std::popcount(later)));
    p_.steps.insert(p_.steps.end(), rows.begin(), rows.end());
    for (uint64_t cols = later; cols != 0; cols &= cols - 1) {
      p_.steps.push_back(static_cast<uint16_t>(std::countr_zero(cols)));
    }
  }

  void BackSubstitution() {
    for (int j = 0; j < p_.c; ++j) {
      p_.backStart.push_back(static_cast<uint16_t>(p_.backCol.size()));
      for (uint64_t cols = pattern_[j] & Later(j) & ~Bit(p_.c); cols != 0; cols &= cols - 1) {
        p_.backCol.push_back(static_cast<uint16_t>(std::countr_zero(cols)));
      }
    }
    p_.backStart.push_back(static_cast<uint16_t>(p_.backCol.size()));
  }

  TBatchPlan& p_;
  const TNetwork& net_;
  std::array<uint64_t, kMaxEquations> pattern_{};
};

using v8d = double __attribute__((vector_size(kLanes * sizeof(double)), __may_alias__));
using v8l = int64_t __attribute__((vector_size(kLanes * sizeof(int64_t))));

v8d& At(TLane& lane) { return *reinterpret_cast<v8d*>(lane.v); }

// The square root of every lane, written so that the compiler forms one vector instruction.
template <std::size_t... L>
[[gnu::always_inline]] inline void Sqrt(const v8d& s, v8d& root, std::index_sequence<L...>) {
  root = v8d{__builtin_sqrt(s[L])...};
}

// Marks the lanes whose value is not finite: v − v is 0 for a finite value and NaN otherwise.
[[gnu::always_inline]] inline void MarkNonFinite(const v8d& v, v8l& bad) { bad |= (v - v) != 0; }

// The OP terms of a row at the frequencies fk: t = fk × 1000 / f(g) and a / (t² + 1).
[[gnu::always_inline]] inline void OpTerms(const TEntry& e, const v8d& fk, v8d& t, v8d& q,
                                           v8l& bad) {
  t = fk * e.ampF;
  const v8d tt1 = t * t + 1;
  q = e.a / tt1;
  MarkNonFinite(tt1, bad);
}

// One element of Y at the frequencies fk (kHz), formed as AssembleSystem forms it. Without a
// coil term the quotient 0 / fk is an exact zero and left out.
[[gnu::always_inline]] inline void Element(const TEntry& e, const v8d& fk, v8d& re, v8d& im,
                                           v8l& bad) {
  re = e.g + v8d{};
  im = e.l != 0 ? e.l / fk - e.c * fk : -(e.c * fk);
  if (e.ampF != 0) {
    v8d t, q;
    OpTerms(e, fk, t, q, bad);
    re = re + q;
    im = q * t + im;
  }
  MarkNonFinite(re, bad);
  MarkNonFinite(im, bad);
}

// One element of the right side, likewise.
[[gnu::always_inline]] inline void RightSide(const TEntry& e, const v8d& fk, v8d& re, v8d& im,
                                             v8l& bad) {
  re = e.g + v8d{};
  im = e.l != 0 ? -(e.l / fk) + e.c * fk : e.c * fk;
  if (e.ampF != 0) {
    v8d t, q;
    OpTerms(e, fk, t, q, bad);
    re = re + q;
    im = im - q * t;
  }
  MarkNonFinite(re, bad);
  MarkNonFinite(im, bad);
}

// Columns reflected together: their sums are independent chains that the processor overlaps.
constexpr int kInterleave = 4;

// Reflects W later columns of one elimination step. Every column's sum keeps the row order. The
// indices and factors are copied into locals first: the lane vectors may alias anything, so
// values read through memory would be read again after every store.
template <int W>
[[gnu::always_inline]] inline void ReflectColumns(TLane* const* rowAt, int rowCount,
                                                  const uint16_t* cols, const v8d* col,
                                                  const v8d& beta) {
  int k[W];
  for (int w = 0; w < W; ++w) k[w] = cols[w];
  v8d t[W] = {};
  for (int r = 0; r < rowCount; ++r) {
    TLane* const row = rowAt[r];
    const v8d factor = col[r];
    for (int w = 0; w < W; ++w) t[w] = t[w] + factor * At(row[k[w]]);
  }
  for (int w = 0; w < W; ++w) t[w] = beta * t[w];
  for (int r = 0; r < rowCount; ++r) {
    TLane* const row = rowAt[r];
    const v8d factor = col[r];
    for (int w = 0; w < W; ++w) {
      v8d& e = At(row[k[w]]);
      e = e - t[w] * factor;
    }
  }
}

// One reflection: the rows it spans (the diagonal row first), its vector (the column with u on
// the diagonal) and β.
struct TReflector {
  int rowCount;
  TLane* rowAt[kMaxEquations];
  v8d col[kMaxEquations];
  v8d beta;
};

// Forms the reflection of column j from the column as the earlier steps left it; d receives −σ.
[[gnu::always_inline]] inline void FormReflector(TReflector& h, const uint16_t* step, TLane* a,
                                                 int width, int j, TLane& d, v8l& bad) {
  h.rowCount = step[0];
  const uint16_t* rows = step + 2;
  v8d s{};
  for (int r = 0; r < h.rowCount; ++r) {
    h.rowAt[r] = a + rows[r] * width;
    h.col[r] = At(h.rowAt[r][j]);
    s = s + h.col[r] * h.col[r];
  }
  v8d root;
  Sqrt(s, root, std::make_index_sequence<kLanes>{});
  const v8d sigma = h.col[0] < 0 ? -root : root;
  const v8d u = h.col[0] + sigma;
  const v8d us = u * sigma;
  h.beta = 1 / us;
  bad |= ~(s > 0);
  MarkNonFinite(s, bad);
  MarkNonFinite(us, bad);
  MarkNonFinite(h.beta, bad);
  At(d) = -sigma;
  h.col[0] = u;
  At(h.rowAt[0][j]) = u;
}

// Reflects the later columns cols[from..to) with h.
[[gnu::always_inline]] inline void ReflectRange(const TReflector& h, const uint16_t* cols,
                                                int from, int to) {
  int k = from;
  for (; k + kInterleave <= to; k += kInterleave) {
    ReflectColumns<kInterleave>(h.rowAt, h.rowCount, cols + k, h.col, h.beta);
  }
  static_assert(kInterleave == 4, "the remainder takes up to three columns");
  switch (to - k) {
    case 3: ReflectColumns<3>(h.rowAt, h.rowCount, cols + k, h.col, h.beta); break;
    case 2: ReflectColumns<2>(h.rowAt, h.rowCount, cols + k, h.col, h.beta); break;
    case 1: ReflectColumns<1>(h.rowAt, h.rowCount, cols + k, h.col, h.beta); break;
    default: break;
  }
}

// The numeric part: one clone per instruction set, chosen when the program starts. Only the
// basic operations are used (no fused multiply-add), so every clone gives the same bits. A lane
// that goes wrong (a zero column, a value that is not finite) computes on without trapping and
// only marks the batch. A ThreadSanitizer build has the plain clone alone: it cannot run code
// that picks its instruction set while the program is loaded.
#ifdef TARVOLIN_ONE_TARGET
#define TARVOLIN_CLONES
#else
#define TARVOLIN_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
TARVOLIN_CLONES bool SolveLanes(TBatchPlan& p,
                                                                              const double* f,
                                                                              double* x) {
  const int c = p.c;
  const int width = p.width;
  TLane* const a = p.a.data();
  v8d fk;
  std::memcpy(&fk, f, sizeof fk);
  fk = fk / 1000;
  v8l bad = fk == 0;

  for (uint16_t e : p.fill) At(a[e]) = v8d{};
  for (const TEntry& e : p.entries) {
    v8d re, im;
    Element(e, fk, re, im, bad);
    At(a[e.re]) = re;
    At(a[e.im]) = im;
    At(a[e.lowRe]) = re;
    At(a[e.lowIm]) = -im;
  }
  for (const TEntry& e : p.rightSide) {
    v8d re, im;
    RightSide(e, fk, re, im, bad);
    At(a[e.re]) = re;
    At(a[e.im]) = im;
  }

  TReflector h[2];
  const uint16_t* step = p.steps.data();
  if (c > 0) FormReflector(h[0], step, a, width, 0, p.d[0], bad);
  for (int j = 0; j < c; ++j) {
    const int colCount = step[1];
    const uint16_t* cols = step + 2 + step[0];
    const uint16_t* next = cols + colCount;
    // Column j + 1, if this step touches it, comes first; once it is reflected, the next
    // reflection is formed before the other columns, so that its chain of sum, root and quotient
    // overlaps their work. Every element still sees its operations in the same order.
    const int head = std::min(colCount, kInterleave);
    ReflectRange(h[j % 2], cols, 0, head);
    if (j + 1 < c) FormReflector(h[(j + 1) % 2], next, a, width, j + 1, p.d[j + 1], bad);
    ReflectRange(h[j % 2], cols, head, colCount);
    step = next;
  }

  v8d xv[kMaxEquations];
  for (int j = c - 1; j >= 0; --j) {
    v8d sum{};
    TLane* const row = a + j * width;
    for (int e = p.backStart[j]; e < p.backStart[j + 1]; ++e) {
      const int k = p.backCol[e];
      sum = sum + At(row[k]) * xv[k];
    }
    xv[j] = (At(row[c]) - sum) / At(p.d[j]);
    MarkNonFinite(xv[j], bad);
  }
  for (int l = 0; l < kLanes; ++l) {
    if (bad[l]) return false;
  }
  std::memcpy(x, xv, c * sizeof(v8d));
  return true;
}

}  // namespace

TBatchSolver::TBatchSolver() : plan_(std::make_unique<TBatchPlan>()) {}

TBatchSolver::~TBatchSolver() = default;

void TBatchSolver::Prepare(const TNetwork& net, int unknownCount) {
  TPlanner(*plan_, net, unknownCount).Run();
}

bool TBatchSolver::Solve(const double* f, double* x) { return SolveLanes(*plan_, f, x); }
