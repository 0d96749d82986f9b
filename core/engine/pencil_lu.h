#pragma once

#include <Eigen/Core>
#include <complex>
#include <map>
#include <memory>
#include <vector>

#include "core/engine/elimination_plan.h"

// The places of a pencil where G or C is not 0, with both elements.
std::vector<TPlanElement> PencilElements(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C);

// The LU decomposition of a complex matrix G + σ·C of real G and C, for any σ, planned for the
// pattern of G and C.
//
// At each σ the rows are scaled by powers of two (exactly) to a largest element near 1. |σ| is
// divided into bands of a tenth of a decade. In the reference's band the pivots are chosen at
// the band's middle on the imaginary axis by Markowitz's rule among the elements within a
// threshold of their column's largest, which keeps the fill small, and the elimination in that
// order is written down as a list of operations on the elements that can be non-zero. Every other
// band takes the list of its neighbour towards the reference while its pivots pass at its middle,
// and chooses its own otherwise. Each factorisation replays the list of its band and checks every
// pivot against its column; where one falls below a lower threshold, the pivots are chosen afresh
// at that σ. So the result at a σ depends only on σ and the pencil, never on the points
// factorised before.
class TPencilLu {
 public:
  using TComplex = std::complex<double>;

  TPencilLu();
  ~TPencilLu();
  TPencilLu(TPencilLu&&) noexcept;
  TPencilLu& operator=(TPencilLu&&) noexcept;

  // Takes the pencil; the pivots are first chosen in the band of `reference`.
  void Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference);

  // The same with the pivots of the reference's band given (rows and columns, step by step)
  // rather than chosen: for a pencil that borders another one, whose order serves it as well.
  void Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference,
               const std::vector<int>& rows, const std::vector<int>& cols);

  // The pivots of the reference's band; false where the pencil is singular there.
  bool ReferenceOrder(std::vector<int>& rows, std::vector<int>& cols);

  int Size() const { return size_; }

  // Singular: an elimination step found no element left that is not 0. NotFinite: a value of
  // G + σC or of the elimination was not finite where a pivot had to be chosen. Past a Done
  // the results may still overflow; the caller checks them.
  enum class TFactor { Done, Singular, NotFinite };

  // Factorises G + σ·C. Without the pivots' check the order of the reference point's band is
  // taken unless a pivot is exactly 0: for σ near an eigenvalue, where some pivot is small in
  // any order.
  TFactor Factor(TComplex sigma, bool checkPivots = true);

  // The same with the reference's pivots where they pass at σ, else as Factor(σ): for a few
  // points far apart, which need not plan the bands between them.
  TFactor FactorFromReference(TComplex sigma);

  // Where G + σ·C is singular: the first unknown (column) for which no pivot is left when the
  // pivots are chosen at σ; −1 where it is not singular.
  int SingularColumn(TComplex sigma) const;

  // After Factor gave Done: x = (G + σC)⁻¹·b and x = (G + σC)⁻ᵀ·b (b and x may be one).
  void Solve(const TComplex* b, TComplex* x);
  void SolveTransposed(const TComplex* b, TComplex* x);

  // The points a batch takes side by side.
  static constexpr int kBatch = 4;

  // Factorises at kBatch points with the pivots of the first one's band. Bit l of the result
  // tells that lane l was factorised exactly as Factor(σ[l], checkPivots) would (with the check,
  // its band has the same pivots and they passed; without, none was 0); the others must be
  // factorised alone.
  unsigned FactorBatch(const TComplex* sigma, bool checkPivots = true);

  // After a FactorBatch that factorised a lane: x[l·Size() + i] for b[l·Size() + i], lane by
  // lane, as Solve and SolveTransposed give them.
  void SolveBatch(const TComplex* b, TComplex* x);
  void SolveTransposedBatch(const TComplex* b, TComplex* x);

 private:
  struct TKernels;

  static constexpr int kBands = 10;        // per decade
  static constexpr int kNoBand = -100000;  // of σ = 0

  static int Band(TComplex sigma);
  int HomeBand() const;
  const TEliminationPlan* BandPlan(int band);
  TFactor Choose(TComplex sigma, std::vector<int>& rows, std::vector<int>& cols) const;
  bool Use(std::unique_ptr<TEliminationPlan>& plan, const std::vector<int>& rows,
           const std::vector<int>& cols);
  bool Replay(const TEliminationPlan& plan, TComplex sigma, bool check);

  int size_ = 0;
  TComplex reference_;
  std::vector<TPlanElement> entries_;
  std::map<int, std::shared_ptr<TEliminationPlan>> bands_;  // null where singular
  std::unique_ptr<TEliminationPlan> other_;  // the last one chosen at a point of its own
  const TEliminationPlan* current_ = nullptr;     // of the last Factor
  const TEliminationPlan* batchPlan_ = nullptr;  // of the last FactorBatch
  std::unique_ptr<TKernels> kernels_;
  std::vector<TComplex> work_;  // a copy of b, which may be x
};
