/*
 * Factors G + σ·C and solves with it, reusing one pivot order over many σ. The size of σ selects a
 * band, whose plan is found once, working outwards from the reference's band, and kept in bands_;
 * the kernels replay that plan with the numbers at σ. Where its pivots fail, Factor chooses an
 * order at σ itself and keeps it in other_. A solve needs a successful factorisation before it:
 * the single forms use current_, the batch forms batchPlan_.
 */
#include "core/engine/pencil_lu.h"

#include <algorithm>
#include <cmath>

#include "core/engine/elimination_kernel.h"
#include "core/engine/elimination_plan.h"
#include "core/engine/markowitz.h"

namespace {

using elimination::Magnitude;

// A pivot may be chosen within this fraction of its column's largest element, and is kept
// within the next.
constexpr double kChoose = 0.5;
// Looser than kChoose so that an order survives a change of σ: a pivot at 0.3 of its column's
// largest would not be chosen, but is kept.
constexpr double kKeep = 0.1;

}  // namespace

// One point, and kBatch points side by side.
struct TPencilLu::TKernels {
  TEliminationKernel<1> one;
  TEliminationKernel<kBatch> batch;
};

// These members are defined here because TKernels is complete only in this file. Plans live on the
// heap, so current_ still points at its plan after a move.
TPencilLu::TPencilLu() : kernels_(std::make_unique<TKernels>()) {}
TPencilLu::~TPencilLu() = default;
TPencilLu::TPencilLu(TPencilLu&&) noexcept = default;
TPencilLu& TPencilLu::operator=(TPencilLu&&) noexcept = default;

std::vector<TPlanElement> PencilElements(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C) {
  std::vector<TPlanElement> elements;
  for (Eigen::Index i = 0; i < G.rows(); ++i) {
    for (Eigen::Index j = 0; j < G.cols(); ++j) {
      // An element counts if either matrix has it, even if the two cancel at some σ, so one
      // pattern serves every σ.
      if (G(i, j) != 0 || C(i, j) != 0) {
        elements.push_back({static_cast<int>(i), static_cast<int>(j), G(i, j), C(i, j)});
      }
    }
  }
  return elements;
}

void TPencilLu::Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference) {
  size_ = static_cast<int>(G.rows());
  entries_ = PencilElements(G, C);
  reference_ = reference;
  bands_.clear();
  // Use compares pivot orders alone, so a plan left from the previous pencil could be taken for
  // the new one.
  other_.reset();
  current_ = nullptr;
}

void TPencilLu::Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference,
                        const std::vector<int>& rows, const std::vector<int>& cols) {
  Prepare(G, C, reference);
  std::unique_ptr<TEliminationPlan> made;
  // An order whose pivot has no place in the pattern is chosen afresh instead.
  if (Use(made, rows, cols)) bands_[HomeBand()] = std::move(made);
}

bool TPencilLu::ReferenceOrder(std::vector<int>& rows, std::vector<int>& cols) {
  const TEliminationPlan* plan = BandPlan(HomeBand());
  if (plan == nullptr) return false;
  rows = plan->rowOf;
  cols = plan->colOf;
  return true;
}

int TPencilLu::Band(TComplex sigma) {
  const double size = Magnitude(sigma.real(), sigma.imag());
  // Written as a negation so that NaN gives kNoBand too. Otherwise size 1 is band 0 and size 10 is
  // band kBands.
  if (!(size > 0) || !std::isfinite(size)) return kNoBand;
  return static_cast<int>(std::lround(kBands * std::log10(size)));
}

// A reference of 0 chooses its pivots at |σ| = 1, where the bands go on from.
int TPencilLu::HomeBand() const { return reference_ == TComplex{} ? 0 : Band(reference_); }

// The plan of a band is that of its neighbour towards the reference's band while its pivots
// pass at the band's middle, else one chosen there: a function of the pencil alone, whichever
// band was asked for first.
const TEliminationPlan* TPencilLu::BandPlan(int band) {
  if (const auto found = bands_.find(band); found != bands_.end()) {
    return found->second.get();
  }
  const int home = HomeBand();
  const double middle = std::pow(10.0, static_cast<double>(band) / kBands);
  const TComplex point = band == kNoBand ? TComplex{} : TComplex(0, middle);
  std::shared_ptr<TEliminationPlan> plan;
  if (band != home && band != kNoBand) {
    const TEliminationPlan* next = BandPlan(band + (band < home ? 1 : -1));
    // Replay overwrites the factors of the single-point kernel, so a caller looks up the band
    // before it makes the factors it will solve with. The recursion ends at the home band: with
    // home 0, band 2 asks for band 1, which asks for 0.
    if (next != nullptr && Replay(*next, point, true)) {
      plan = bands_[band + (band < home ? 1 : -1)];
    }
  }
  std::vector<int> rows, cols;
  if (!plan && Choose(point, rows, cols) == TFactor::Done) {
    std::unique_ptr<TEliminationPlan> made;
    if (Use(made, rows, cols)) plan = std::move(made);
  }
  // A failed choice is stored as null, so it is not tried again.
  bands_[band] = plan;
  return plan.get();
}

TPencilLu::TFactor TPencilLu::Choose(TComplex sigma, std::vector<int>& rows,
                                     std::vector<int>& cols) const {
  switch (TMarkowitz(size_, entries_, sigma, kChoose).Choose(rows, cols)) {
    case TMarkowitz::TOutcome::Done: return TFactor::Done;
    case TMarkowitz::TOutcome::Singular: return TFactor::Singular;
    case TMarkowitz::TOutcome::NotFinite: break;
  }
  return TFactor::NotFinite;
}

int TPencilLu::SingularColumn(TComplex sigma) const {
  std::vector<int> rows, cols;
  if (Choose(sigma, rows, cols) != TFactor::Singular) return -1;
  std::vector<char> pivoted(static_cast<std::size_t>(size_));
  for (const int c : cols) pivoted[static_cast<std::size_t>(c)] = 1;
  // The first column without a pivot is the answer: with size 4 and pivots in columns 2 and 0, it
  // is 1.
  return static_cast<int>(std::find(pivoted.begin(), pivoted.end(), 0) - pivoted.begin());
}

bool TPencilLu::Use(std::unique_ptr<TEliminationPlan>& plan, const std::vector<int>& rows,
                    const std::vector<int>& cols) {
  if (!plan || plan->rowOf != rows || plan->colOf != cols) {
    plan = MakePlan(size_, rows, cols, entries_);
  }
  current_ = plan.get();
  return plan != nullptr;
}

TPencilLu::TFactor TPencilLu::Factor(TComplex sigma, bool checkPivots) {
  // Without the check, the home plan serves whatever the size of σ.
  const TEliminationPlan* band = BandPlan(checkPivots ? Band(sigma) : HomeBand());
  if (band != nullptr && Replay(*band, sigma, checkPivots)) {
    current_ = band;
    return TFactor::Done;
  }
  std::vector<int> rows, cols;
  const TFactor chosen = Choose(sigma, rows, cols);
  if (chosen != TFactor::Done) return chosen;
  if (!Use(other_, rows, cols)) return TFactor::Singular;
  // Chosen at this σ, the pivots pass; the check is left out so that rounding at the edge of
  // the threshold cannot refuse them.
  return Replay(*other_, sigma, false) ? TFactor::Done : TFactor::Singular;
}

// Trying the home plan first avoids building plans for the bands on the way to σ.
TPencilLu::TFactor TPencilLu::FactorFromReference(TComplex sigma) {
  const TEliminationPlan* home = BandPlan(HomeBand());
  if (home != nullptr && Replay(*home, sigma, true)) {
    current_ = home;
    return TFactor::Done;
  }
  return Factor(sigma);
}

bool TPencilLu::Replay(const TEliminationPlan& plan, TComplex sigma, bool check) {
  return kernels_->one.Factor(plan, size_, &sigma, kKeep, check) != 0;
}

unsigned TPencilLu::FactorBatch(const TComplex* sigma, bool checkPivots) {
  const int band = checkPivots ? Band(sigma[0]) : HomeBand();
  const TEliminationPlan* plan = BandPlan(band);
  if (plan == nullptr) return 0;
  unsigned passed = kernels_->batch.Factor(*plan, size_, sigma, kKeep, checkPivots);
  for (int l = 1; l < kBatch && checkPivots; ++l) {
    // Factor would start this lane from another plan and could round differently, so the lane is
    // refused and left to the caller. Comparing pointers is enough because neighbouring bands
    // share a plan: if lane 2 differs, 1111 becomes 1011. These lookups touch the single-point
    // kernel, not the batch factors.
    if (BandPlan(Band(sigma[l])) != plan) passed &= ~(1u << l);
  }
  batchPlan_ = plan;
  return passed;
}

void TPencilLu::SolveBatch(const TComplex* b, TComplex* x) {
  kernels_->batch.Solve(*batchPlan_, size_, b, x);
}

void TPencilLu::SolveTransposedBatch(const TComplex* b, TComplex* x) {
  kernels_->batch.SolveTransposed(*batchPlan_, size_, b, x);
}

void TPencilLu::Solve(const TComplex* b, TComplex* x) {
  // b is copied before x is written, so both may be the same array.
  work_.assign(b, b + size_);
  kernels_->one.Solve(*current_, size_, work_.data(), x);
}

void TPencilLu::SolveTransposed(const TComplex* b, TComplex* x) {
  work_.assign(b, b + size_);
  kernels_->one.SolveTransposed(*current_, size_, work_.data(), x);
}
