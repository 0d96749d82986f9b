#include "core/batch_solver.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kLanes = TBatchSolver::kLanes;
constexpr uint16_t kNoSlot = 0xFFFF;

struct alignas(kLanes * sizeof(double)) TLane {
  double v[kLanes];
};

// One non-zero element Y[i, j] of a top row i (0-based) and the four places of the real system it
// fills: A[i][j], A[i][n + j], A[n + i][n + j] and A[n + i][j].
struct TEntry {
  double g, l, c, a;
  uint16_t row;
  uint16_t re, im, lowRe, lowIm;
};

// One non-zero element of the right side, row i and n + i.
struct TRightSide {
  double g, l, c, a;
  uint16_t row;
};

uint64_t Bit(int k) { return uint64_t{1} << k; }

// The columns after j.
uint64_t Above(int j, int c) { return (Bit(c) - 1) & ~((Bit(j) << 1) - 1); }

}  // namespace

struct TBatchPlan {
  int n = 0;
  int c = 0;
  std::vector<double> ampF;  // per top row; 0 outside OP output rows
  std::vector<TEntry> entries;
  std::vector<TRightSide> rightSide;
  // Elements live in slots; those from the network come first, the fill-in after them.
  int assembledSlots = 0;
  // Per column j: row count, column count, whether b takes part, the rows, the slots of column j,
  // then per later column the slots of its rows.
  std::vector<uint16_t> steps;
  // Per row j: the slots and columns of the triangle right of the diagonal.
  std::vector<uint16_t> backStart, backSlot, backCol;
  std::vector<TLane> slots, b, d;
};

namespace {

// Follows the non-zero pattern through the elimination and writes the plan.
class TPlanner {
 public:
  TPlanner(TBatchPlan& plan, const TNetwork& net, int n) : p_(plan), net_(net) {
    p_.n = n;
    p_.c = 2 * n;
    for (auto& row : slotOf_) row.fill(kNoSlot);
  }

  void Run() {
    CollectEntries();
    p_.assembledSlots = count_;
    for (int j = 0; j < p_.c; ++j) EliminationStep(j);
    BackSubstitution();
    p_.slots.resize(count_);
    p_.b.resize(p_.c);
    p_.d.resize(p_.c);
  }

 private:
  uint16_t Slot(int r, int k) {
    if (slotOf_[r][k] == kNoSlot) {
      slotOf_[r][k] = static_cast<uint16_t>(count_++);
      pattern_[r] |= Bit(k);
    }
    return slotOf_[r][k];
  }

  void CollectEntries() {
    const int n = p_.n;
    for (int i = 0; i < n; ++i) {
      p_.ampF.push_back(net_.AmpF[i + 1]);
      for (int j = 0; j < n; ++j) {
        const TEntry e{net_.MatG[i + 1][j + 1], net_.MatL[i + 1][j + 1], net_.MatC[i + 1][j + 1],
                       net_.MatA[i + 1][j + 1], static_cast<uint16_t>(i), 0, 0, 0, 0};
        if (e.g == 0 && e.l == 0 && e.c == 0 && e.a == 0) continue;
        p_.entries.push_back(e);
        TEntry& stored = p_.entries.back();
        stored.re = Slot(i, j);
        stored.im = Slot(i, n + j);
        stored.lowRe = Slot(n + i, n + j);
        stored.lowIm = Slot(n + i, j);
      }
      const TRightSide r{net_.InG[i + 1], net_.InL[i + 1], net_.InC[i + 1], net_.InA[i + 1],
                         static_cast<uint16_t>(i)};
      if (r.g == 0 && r.l == 0 && r.c == 0 && r.a == 0) continue;
      p_.rightSide.push_back(r);
      rightSide_[i] = rightSide_[n + i] = true;
    }
  }

  void EliminationStep(int j) {
    Slot(j, j);  // u always lands on the diagonal
    std::vector<int> rows;
    uint64_t later = 0;
    bool useB = false;
    for (int i = j; i < p_.c; ++i) {
      if (!(pattern_[i] & Bit(j))) continue;
      rows.push_back(i);
      later |= pattern_[i] & Above(j, p_.c);
      useB = useB || rightSide_[i];
    }
    for (int i : rows) {
      for (uint64_t fill = later & ~pattern_[i]; fill != 0; fill &= fill - 1) {
        Slot(i, std::countr_zero(fill));
      }
      rightSide_[i] = rightSide_[i] || useB;
    }
    p_.steps.push_back(static_cast<uint16_t>(rows.size()));
    p_.steps.push_back(static_cast<uint16_t>(std::popcount(later)));
    p_.steps.push_back(useB ? 1 : 0);
    for (int i : rows) p_.steps.push_back(static_cast<uint16_t>(i));
    for (int i : rows) p_.steps.push_back(slotOf_[i][j]);
    for (uint64_t cols = later; cols != 0; cols &= cols - 1) {
      const int k = std::countr_zero(cols);
      for (int i : rows) p_.steps.push_back(slotOf_[i][k]);
    }
  }

  void BackSubstitution() {
    for (int j = 0; j < p_.c; ++j) {
      p_.backStart.push_back(static_cast<uint16_t>(p_.backSlot.size()));
      for (uint64_t cols = pattern_[j] & Above(j, p_.c); cols != 0; cols &= cols - 1) {
        const int k = std::countr_zero(cols);
        p_.backSlot.push_back(slotOf_[j][k]);
        p_.backCol.push_back(static_cast<uint16_t>(k));
      }
    }
    p_.backStart.push_back(static_cast<uint16_t>(p_.backSlot.size()));
  }

  TBatchPlan& p_;
  const TNetwork& net_;
  int count_ = 0;
  std::array<std::array<uint16_t, kMaxEquations>, kMaxEquations> slotOf_;
  std::array<uint64_t, kMaxEquations> pattern_{};
  std::array<bool, kMaxEquations> rightSide_{};
};

using v8d = double __attribute__((vector_size(kLanes * sizeof(double)), __may_alias__));
using v8l = int64_t __attribute__((vector_size(kLanes * sizeof(int64_t))));

// The numeric part: one clone per instruction set, chosen when the program starts. Only the
// basic operations are used (no fused multiply-add), so every clone gives the same bits.
__attribute__((target_clones("avx512f", "avx2", "default"))) bool SolveLanes(TBatchPlan& p,
                                                                              const double* f,
                                                                              double* x) {
  const auto at = [](TLane& lane) -> v8d& { return *reinterpret_cast<v8d*>(lane.v); };
  const auto any = [](const v8l& mask) {
    for (int l = 0; l < kLanes; ++l) {
      if (mask[l]) return true;
    }
    return false;
  };
  // Zero for a finite value, NaN otherwise.
  const auto notFinite = [](const v8d& v) -> v8l { return (v - v) != 0; };
  const int n = p.n;
  const int c = p.c;
  v8d fk;
  std::memcpy(&fk, f, sizeof fk);
  fk = fk / 1000;
  v8l bad = fk == 0;

  std::memset(static_cast<void*>(p.slots.data() + p.assembledSlots), 0,
              (p.slots.size() - p.assembledSlots) * sizeof(TLane));
  std::memset(static_cast<void*>(p.b.data()), 0, p.b.size() * sizeof(TLane));
  for (const TEntry& e : p.entries) {
    v8d re = e.g + v8d{};
    v8d im = e.l / fk - e.c * fk;
    if (p.ampF[e.row] != 0) {
      const v8d t = fk * p.ampF[e.row];
      const v8d tt1 = t * t + 1;
      const v8d q = e.a / tt1;
      bad |= notFinite(tt1);
      re = re + q;
      im = q * t + im;
    }
    bad |= notFinite(re) | notFinite(im);
    at(p.slots[e.re]) = re;
    at(p.slots[e.im]) = im;
    at(p.slots[e.lowRe]) = re;
    at(p.slots[e.lowIm]) = -im;
  }
  for (const TRightSide& r : p.rightSide) {
    v8d re = r.g + v8d{};
    v8d im = -(r.l / fk) + r.c * fk;
    if (p.ampF[r.row] != 0) {
      const v8d t = fk * p.ampF[r.row];
      const v8d tt1 = t * t + 1;
      const v8d q = r.a / tt1;
      bad |= notFinite(tt1);
      re = re + q;
      im = im - q * t;
    }
    bad |= notFinite(re) | notFinite(im);
    at(p.b[r.row]) = re;
    at(p.b[n + r.row]) = im;
  }
  if (any(bad)) return false;

  const uint16_t* op = p.steps.data();
  v8d col[kMaxEquations];
  for (int j = 0; j < c; ++j) {
    const int rowCount = *op++;
    const int colCount = *op++;
    const bool useB = *op++ != 0;
    const uint16_t* rows = op;
    op += rowCount;
    const uint16_t* colSlots = op;
    op += rowCount;
    v8d s{};
    for (int r = 0; r < rowCount; ++r) {
      col[r] = at(p.slots[colSlots[r]]);
      s = s + col[r] * col[r];
    }
    bad |= ~(s > 0) | notFinite(s);
    if (any(bad)) return false;
    v8d root;
    for (int l = 0; l < kLanes; ++l) root[l] = __builtin_sqrt(s[l]);
    const v8d sigma = col[0] < 0 ? -root : root;
    const v8d u = col[0] + sigma;
    const v8d us = u * sigma;
    const v8d beta = 1 / us;
    bad |= notFinite(us) | notFinite(beta);
    if (any(bad)) return false;
    at(p.d[j]) = -sigma;
    col[0] = u;
    at(p.slots[colSlots[0]]) = u;
    for (int k = 0; k < colCount; ++k, op += rowCount) {
      v8d t{};
      for (int r = 0; r < rowCount; ++r) t = t + col[r] * at(p.slots[op[r]]);
      t = beta * t;
      for (int r = 0; r < rowCount; ++r) at(p.slots[op[r]]) = at(p.slots[op[r]]) - t * col[r];
    }
    if (useB) {
      v8d t{};
      for (int r = 0; r < rowCount; ++r) t = t + col[r] * at(p.b[rows[r]]);
      t = beta * t;
      for (int r = 0; r < rowCount; ++r) at(p.b[rows[r]]) = at(p.b[rows[r]]) - t * col[r];
    }
  }

  v8d xv[kMaxEquations];
  for (int j = c - 1; j >= 0; --j) {
    v8d sum{};
    for (int e = p.backStart[j]; e < p.backStart[j + 1]; ++e) {
      sum = sum + at(p.slots[p.backSlot[e]]) * xv[p.backCol[e]];
    }
    xv[j] = (at(p.b[j]) - sum) / at(p.d[j]);
    bad |= notFinite(xv[j]);
  }
  if (any(bad)) return false;
  std::memcpy(x, xv, c * sizeof(v8d));
  return true;
}

}  // namespace

TBatchSolver::TBatchSolver() : plan_(std::make_unique<TBatchPlan>()) {}

TBatchSolver::~TBatchSolver() = default;

void TBatchSolver::Prepare(const TNetwork& net, int unknownCount) {
  *plan_ = TBatchPlan{};
  TPlanner(*plan_, net, unknownCount).Run();
}

bool TBatchSolver::Solve(const double* f, double* x) { return SolveLanes(*plan_, f, x); }
