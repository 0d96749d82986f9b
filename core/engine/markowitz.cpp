/*
 * Finds a pivot order that keeps the fill low by carrying out the elimination at one σ. Values sit
 * in dense n × n arrays, while row and column lists hold the pattern. Each step refreshes the
 * column maxima, picks a pivot and updates values and counts for the next choice. Choose uses up
 * the values and the done flags, so an object serves for one run.
 */
#include "core/engine/markowitz.h"

#include <algorithm>
#include <cmath>

#include "core/engine/elimination_kernel.h"

using elimination::Magnitude;

// Each place may occur only once in elements, since a repeat would enter the lists and counts
// twice. An element whose value is 0 at this σ still belongs to the pattern.
TMarkowitz::TMarkowitz(int n, const std::vector<TPlanElement>& elements,
                       std::complex<double> sigma, double threshold)
    : n_(n), threshold_(threshold), re_(static_cast<std::size_t>(n * n)), im_(re_.size()),
      present_(re_.size()), rowCols_(n), colRows_(n), rowCount_(n), colCount_(n), rowDone_(n),
      colDone_(n), colMax_(n) {
  std::vector<double> rowMax(n);
  for (const TPlanElement& e : elements) {
    const std::size_t at = At(e.row, e.col);
    re_[at] = e.g + sigma.real() * e.c;
    im_[at] = sigma.imag() * e.c;
    finite_ = finite_ && std::isfinite(re_[at]) && std::isfinite(im_[at]);
    rowMax[e.row] = std::max(rowMax[e.row], Magnitude(re_[at], im_[at]));
    present_[at] = 1;
    rowCols_[e.row].push_back(e.col);
    colRows_[e.col].push_back(e.row);
    ++rowCount_[e.row];
    ++colCount_[e.col];
  }
  // A second pass, because a row's scale needs the largest of all its elements. Without the
  // scaling, the comparison within a column would depend on the units of the equations.
  for (const TPlanElement& e : elements) {
    const double scale = elimination::InverseScale(rowMax[e.row]);
    re_[At(e.row, e.col)] *= scale;
    im_[At(e.row, e.col)] *= scale;
  }
}

TMarkowitz::TOutcome TMarkowitz::Choose(std::vector<int>& rows, std::vector<int>& cols) {
  rows.clear();
  cols.clear();
  if (!finite_) return TOutcome::NotFinite;
  for (int k = 0; k < n_; ++k) {
    ColumnMaxima();
    int p = -1, q = -1;
    if (!FindPivot(p, q)) {
      const bool finite = std::all_of(colMax_.begin(), colMax_.end(),
                                      [](double v) { return std::isfinite(v); });
      return finite ? TOutcome::Singular : TOutcome::NotFinite;
    }
    rows.push_back(p);
    cols.push_back(q);
    Eliminate(p, q);
  }
  return TOutcome::Done;
}

double TMarkowitz::Size(int i, int j) const { return Magnitude(re_[At(i, j)], im_[At(i, j)]); }

void TMarkowitz::ColumnMaxima() {
  std::fill(colMax_.begin(), colMax_.end(), 0.0);
  for (int i = 0; i < n_; ++i) {
    if (rowDone_[i]) continue;
    for (int j : rowCols_[i]) {
      if (!colDone_[j]) colMax_[j] = std::max(colMax_[j], Size(i, j));
    }
  }
}

bool TMarkowitz::FindPivot(int& p, int& q) const {
  long cost = 0;
  double ratio = 0;
  for (int i = 0; i < n_; ++i) {
    if (rowDone_[i]) continue;
    for (int j : rowCols_[i]) {
      if (colDone_[j]) continue;
      const double size = Size(i, j);
      // With a threshold of 0.1 and a column maximum of 2, an element of 0.15 is refused, being
      // below 0.2. The negated comparison also refuses a NaN.
      if (!(size > 0) || size < threshold_ * colMax_[j]) continue;
      // The product bounds the fill this pivot can cause. The counts cover live rows and columns
      // and include the candidate itself, hence the −1: 3 elements in the row and 2 in the column
      // cost 2 · 1 = 2.
      const long c = static_cast<long>(rowCount_[i] - 1) * (colCount_[j] - 1);
      const double r = size / colMax_[j];
      // Equal costs go to the element larger relative to its column, then to the earlier row, then
      // to the lower column. The column test is needed because fill is appended to the row lists,
      // which are therefore not sorted.
      if (p < 0 || c < cost || (c == cost && r > ratio) ||
          (c == cost && r == ratio && i == p && j < q)) {
        p = i;
        q = j;
        cost = c;
        ratio = r;
      }
    }
  }
  return p >= 0;
}

// Takes row p and column q out, and subtracts the multiples of row p from the rows below the
// pivot, adding the fill to the pattern.
void TMarkowitz::Eliminate(int p, int q) {
  // Marked first, so that the lists gathered below leave out the pivot's own row and column.
  rowDone_[p] = colDone_[q] = 1;
  std::vector<int> below, right;
  for (int i : colRows_[q]) {
    if (!rowDone_[i]) below.push_back(i);
  }
  for (int j : rowCols_[p]) {
    if (!colDone_[j]) right.push_back(j);
  }
  // Row p no longer counts in these columns; the rows below lose column q in the same way in the
  // loop.
  for (int j : right) --colCount_[j];
  double ir, ii;
  elimination::Inverse(re_[At(p, q)], im_[At(p, q)], ir, ii);
  for (int i : below) {
    --rowCount_[i];
    const std::size_t iq = At(i, q);
    const double lr = re_[iq] * ir - im_[iq] * ii, li = re_[iq] * ii + im_[iq] * ir;
    for (int j : right) {
      const std::size_t ij = At(i, j), pj = At(p, j);
      // Fill starts from the 0 that the arrays were created with. An element that cancels to 0
      // stays in the pattern, just as MakePlan keeps its place.
      if (!present_[ij]) {
        present_[ij] = 1;
        ++rowCount_[i];
        ++colCount_[j];
        rowCols_[i].push_back(j);
        colRows_[j].push_back(i);
      }
      re_[ij] -= lr * re_[pj] - li * im_[pj];
      im_[ij] -= lr * im_[pj] + li * re_[pj];
    }
  }
}
