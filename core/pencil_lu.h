#pragma once

#include <Eigen/Core>
#include <complex>
#include <map>
#include <memory>
#include <vector>

struct TEliminationPlan;

// The LU decomposition of a complex matrix G + σ·C of real G and C, for any σ, planned for the
// pattern of G and C.
//
// Rows are scaled by powers of two (exactly) to a largest element near 1 at a reference point.
// For each decade of |σ| the pivots are chosen once, at j·10^decade, by Markowitz's rule among
// the elements within a threshold of their column's largest, which keeps the fill small; the
// elimination in that order is written down as a list of operations on the elements that can be
// non-zero. Each factorisation replays the list of its decade and checks every pivot against its
// column; where one falls below a lower threshold, the pivots are chosen afresh at that σ. So
// the result at a σ depends only on σ and the pencil, never on the points factorised before.
class TPencilLu {
 public:
  using TComplex = std::complex<double>;

  TPencilLu();
  ~TPencilLu();
  TPencilLu(TPencilLu&&) noexcept;
  TPencilLu& operator=(TPencilLu&&) noexcept;

  // Takes the pencil, its rows scaled for σ near `reference`.
  void Prepare(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TComplex reference);

  int Size() const { return size_; }

  // Singular: an elimination step found no element left that is not 0. NotFinite: a value of
  // G + σC or of the elimination was not finite where a pivot had to be chosen. Past a Done
  // the results may still overflow; the caller checks them.
  enum class TFactor { Done, Singular, NotFinite };

  // Factorises G + σ·C. Without the pivots' check the decade's order is taken unless a pivot is
  // exactly 0: for σ near an eigenvalue, where some pivot is small in any order.
  TFactor Factor(TComplex sigma, bool checkPivots = true);

  // After Factor gave Done: x = (G + σC)⁻¹·b, and x = (G + σC)⁻ᵀ·b. b and x may be the same.
  void Solve(const TComplex* b, TComplex* x);
  void SolveTransposed(const TComplex* b, TComplex* x);

 private:
  struct TEntry {
    int row, col;
    double g, c;  // scaled
  };

  TFactor Choose(TComplex sigma, std::vector<int>& rows, std::vector<int>& cols) const;
  bool Replay(const TEliminationPlan& plan, TComplex sigma, bool check);
  void Use(std::unique_ptr<TEliminationPlan>& plan, const std::vector<int>& rows,
           const std::vector<int>& cols);
  const TEliminationPlan* DecadePlan(TComplex sigma);

  int size_ = 0;
  std::vector<TEntry> entries_;
  std::vector<double> scale_;  // of each row
  std::map<int, std::unique_ptr<TEliminationPlan>> decades_;  // null where singular
  std::unique_ptr<TEliminationPlan> other_;  // the last one chosen at a point of its own
  const TEliminationPlan* current_ = nullptr;
  std::vector<double> re_, im_;        // the factors' elements, by slot
  std::vector<double> invRe_, invIm_;  // 1 / pivot of each step
  std::vector<TComplex> work_;         // for the solutions, in step order
};
