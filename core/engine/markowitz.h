#pragma once

#include <complex>
#include <vector>

#include "core/engine/elimination_plan.h"

// The pivots of a sparse LU at one σ by Markowitz's rule with threshold pivoting, on a dense copy
// of G + σ·C whose rows are scaled by powers of two to a largest element near 1: among the
// elements within `threshold` of their column's largest, the one whose row and column hold the
// fewest others, which keeps the fill small; ties go to the larger element, then to the first in
// row order. The elimination runs along, so each step sees the fill of the steps before.
class TMarkowitz {
 public:
  enum class TOutcome { Done, Singular, NotFinite };

  TMarkowitz(int n, const std::vector<TPlanElement>& elements, std::complex<double> sigma,
             double threshold);

  // The pivot of each step, its row in rows[k] and column in cols[k]. Singular: a step found no
  // element left that is not 0. NotFinite: a value was not finite.
  TOutcome Choose(std::vector<int>& rows, std::vector<int>& cols);

 private:
  std::size_t At(int i, int j) const { return static_cast<std::size_t>(i * n_ + j); }
  double Size(int i, int j) const;
  void ColumnMaxima();
  bool FindPivot(int& p, int& q) const;
  void Eliminate(int p, int q);

  const int n_;
  const double threshold_;
  bool finite_ = true;
  std::vector<double> re_, im_;                  // dense, row by row
  std::vector<char> present_;                    // an element or fill at the place
  std::vector<std::vector<int>> rowCols_, colRows_;  // the present places of each row, column
  std::vector<int> rowCount_, colCount_;         // of the rows and columns left
  std::vector<char> rowDone_, colDone_;
  std::vector<double> colMax_;                   // of the rows left
};
