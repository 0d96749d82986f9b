#pragma once

#include <Eigen/Core>
#include <optional>
#include <vector>

// The diagonal blocks of the block triangular form of a square pencil G + λ·C: its rows matched
// to columns by a transversal (a place in each row and column where G or C is not 0), then the
// strongly connected components of the graph of the rows, row i leading to row k where it holds
// an element in the column matched to k. det(G + λC) is the product of the blocks' determinants,
// so the eigenvalues are theirs together; a network decoupled by op-amps falls into its sections.
struct TPencilBlock {
  std::vector<Eigen::Index> rows, cols;
};

// Nothing when no transversal exists: the pencil is singular whatever its values.
std::optional<std::vector<TPencilBlock>> TriangularBlocks(const Eigen::MatrixXd& G,
                                                          const Eigen::MatrixXd& C);
