/*
 * Splits a pencil into blocks in two stages that share the pattern of non-zero places.
 * TTransversal first gives each row a column of its own, and TComponents then follows the matched
 * columns from row to row and collects the rows that reach each other. The second stage needs a
 * complete match, because it uses RowOf as an index without checking for -1. A block is listed
 * after the other blocks its rows lead to.
 */
#include "core/engine/block_triangular.h"

#include <algorithm>

namespace {

using Eigen::Index;

class TTransversal {
 public:
  TTransversal(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C)
      : n_(G.rows()), rowOfCol_(n_, -1), colOfRow_(n_, -1), adjacent_(n_) {
    for (Index i = 0; i < n_; ++i) {
      for (Index j = 0; j < n_; ++j) {
        if (G(i, j) != 0 || C(i, j) != 0) adjacent_[i].push_back(j);
      }
    }
  }

  // A column for every row by augmenting paths; false when some row cannot have one.
  bool Match() {
    for (Index i = 0; i < n_; ++i) {
      // Cleared for each new row, so one search tries a column at most once and must end.
      std::vector<char> seen(n_);
      if (!Augment(i, seen)) return false;
    }
    // Filled only now, because later rows may still move earlier ones to other columns.
    for (Index j = 0; j < n_; ++j) colOfRow_[rowOfCol_[j]] = j;
    return true;
  }

  Index ColumnOf(Index row) const { return colOfRow_[row]; }
  Index RowOf(Index col) const { return rowOfCol_[col]; }
  const std::vector<Index>& Columns(Index row) const { return adjacent_[row]; }

 private:
  // Takes a free column, or one whose present row can move elsewhere. If row 0 holds column 0 but
  // could use column 1, and row 1 has only column 0, row 0 moves to column 1 and row 1 gets column
  // 0.
  bool Augment(Index row, std::vector<char>& seen) {
    for (Index j : adjacent_[row]) {
      if (seen[j]) continue;
      seen[j] = 1;
      if (rowOfCol_[j] < 0 || Augment(rowOfCol_[j], seen)) {
        rowOfCol_[j] = row;
        return true;
      }
    }
    return false;
  }

  const Index n_;
  std::vector<Index> rowOfCol_, colOfRow_;
  std::vector<std::vector<Index>> adjacent_;
};

// Tarjan's strongly connected components of the rows.
class TComponents {
 public:
  explicit TComponents(const TTransversal& t, Index n)
      : t_(t), index_(n, -1), low_(n), onStack_(n) {}

  std::vector<TPencilBlock> Find() {
    for (Index i = 0; i < static_cast<Index>(index_.size()); ++i) {
      if (index_[i] < 0) Visit(i);
    }
    return blocks_;
  }

 private:
  void Visit(Index row) {
    index_[row] = low_[row] = next_++;
    stack_.push_back(row);
    onStack_[row] = 1;
    for (Index col : t_.Columns(row)) {
      const Index to = t_.RowOf(col);
      if (index_[to] < 0) {
        Visit(to);
        low_[row] = std::min(low_[row], low_[to]);
      } else if (onStack_[to]) {
        low_[row] = std::min(low_[row], index_[to]);
      }
    }
    // A lower value means that the row reaches an earlier one still on the stack, whose visit will
    // close the block.
    if (low_[row] != index_[row]) return;
    TPencilBlock block;
    for (Index top = -1; top != row;) {
      top = stack_.back();
      stack_.pop_back();
      onStack_[top] = 0;
      block.rows.push_back(top);
    }
    std::sort(block.rows.begin(), block.rows.end());
    // rows[k] and cols[k] are a matched pair, so the block's diagonal places lie on the
    // transversal.
    for (Index r : block.rows) block.cols.push_back(t_.ColumnOf(r));
    blocks_.push_back(std::move(block));
  }

  const TTransversal& t_;
  std::vector<Index> index_, low_;
  std::vector<char> onStack_;
  std::vector<Index> stack_;
  Index next_ = 0;
  std::vector<TPencilBlock> blocks_;
};

}  // namespace

std::optional<std::vector<TPencilBlock>> TriangularBlocks(const Eigen::MatrixXd& G,
                                                          const Eigen::MatrixXd& C) {
  TTransversal transversal(G, C);
  if (!transversal.Match()) return std::nullopt;
  return TComponents(transversal, G.rows()).Find();
}
