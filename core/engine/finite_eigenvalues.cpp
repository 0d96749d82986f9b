#include "core/engine/finite_eigenvalues.h"

#include <Eigen/Eigenvalues>
#include <Eigen/QR>
#include <algorithm>
#include <cmath>

#include "core/engine/block_triangular.h"

namespace {

using Eigen::Index;
using Eigen::MatrixXd;

// After the scaling every row and column has its largest element near 1, and the orthogonal
// transformations keep that size: a pivot below this is rounding noise and counts as 0.
constexpr double kNoise = 1E-12;

// The power of two nearest to 1/x, so that scaling by it is exact.
double InverseScale(double x) { return x > 0 ? std::exp2(-std::round(std::log2(x))) : 1.0; }

// Scales rows and then columns of both matrices to a largest element near 1. The eigenvalues stay
// the same, but the rank decisions no longer depend on the units of an equation or an unknown.
void Equilibrate(MatrixXd& G, MatrixXd& C) {
  for (Index i = 0; i < G.rows(); ++i) {
    const double s = InverseScale(std::max(G.row(i).cwiseAbs().maxCoeff(),
                                           C.row(i).cwiseAbs().maxCoeff()));
    G.row(i) *= s;
    C.row(i) *= s;
  }
  for (Index j = 0; j < G.cols(); ++j) {
    const double s = InverseScale(std::max(G.col(j).cwiseAbs().maxCoeff(),
                                           C.col(j).cwiseAbs().maxCoeff()));
    G.col(j) *= s;
    C.col(j) *= s;
  }
}

using TQR = Eigen::ColPivHouseholderQR<MatrixXd>;

// The rank of a matrix from its QR decomposition with column pivoting: the pivots above the noise.
Index Rank(const TQR& qr) {
  const auto& r = qr.matrixQR();
  Index rank = 0;
  while (rank < std::min(r.rows(), r.cols()) && std::fabs(r(rank, rank)) > kNoise) ++rank;
  return rank;
}

// Takes out, without rounding, every unknown that one equation alone fixes: an equation without
// σ (a row of C that is 0) with a single unknown, or an unknown that only one equation holds and
// without σ (a column of C that is 0). Each leaves an infinite eigenvalue, and det(G + λC) is
// that element times the determinant of the rest. The same with G and C swapped leaves an
// eigenvalue at 0, counted in `zeros`. Chains of these (the nodes of a ladder behind an output held
// at 0 fall one after the other) would otherwise pile up rounding in the orthogonal steps below.
// False when an equation or unknown has no element at all: the pencil is singular.
bool EliminateSingletons(MatrixXd& G, MatrixXd& C, std::size_t& zeros) {
  std::vector<Index> rows(G.rows()), cols(G.cols());
  for (Index i = 0; i < G.rows(); ++i) rows[i] = cols[i] = i;
  const auto count = [](const MatrixXd& m, Index i, const std::vector<Index>& others, bool byRow,
                        Index& at) {
    int n = 0;
    for (Index k : others) {
      if ((byRow ? m(i, k) : m(k, i)) != 0) {
        ++n;
        at = k;
      }
    }
    return n;
  };
  for (bool changed = true; changed && !rows.empty();) {
    changed = false;
    for (const bool byRow : {true, false}) {
      std::vector<Index>& lines = byRow ? rows : cols;
      std::vector<Index>& others = byRow ? cols : rows;
      for (std::size_t l = 0; l < lines.size();) {
        Index inG = 0, inC = 0;
        const int nG = count(G, lines[l], others, byRow, inG);
        const int nC = count(C, lines[l], others, byRow, inC);
        if (nG + nC == 0) return false;
        if (!((nC == 0 && nG == 1) || (nG == 0 && nC == 1))) {
          ++l;
          continue;
        }
        if (nG == 0) ++zeros;
        std::erase(others, nG == 1 ? inG : inC);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(l));
        changed = true;
      }
    }
  }
  G = G(rows, cols).eval();
  C = C(rows, cols).eval();
  return true;
}

// Removes the infinite eigenvalues of G + λ·C until C is regular; false for a singular pencil.
//
// Qᵀ·C = [C1; 0]: the last size − r equations, Qᵀ·G's rows G2, are algebraic. A regular pencil
// has G2 of full row rank; G2·Z = [G22 0] with orthogonal Z and a regular G22 forces the first
// size − r of the unknowns Zᵀ·x to 0, and det(G + λC) = ±det(G22)·det of the pencil left on the
// other r. Repeated, this takes chains of infinite eigenvalues of any length.
// qrC: the decomposition of the regular C that is left, for its solve.
bool DeflateInfinite(MatrixXd& G, MatrixXd& C, TQR& qrC) {
  while (G.rows() > 0) {
    const Index size = G.rows();
    qrC.compute(C);
    const Index r = Rank(qrC);
    if (r == size) return true;
    const MatrixXd qtG = qrC.householderQ().transpose() * G;
    const MatrixXd qtC = qrC.householderQ().transpose() * C;
    const TQR qrG2(qtG.bottomRows(size - r).transpose());
    if (Rank(qrG2) < size - r) return false;
    const MatrixXd z = MatrixXd(qrG2.householderQ()).rightCols(r);
    G = qtG.topRows(r) * z;
    C = qtC.topRows(r) * z;
  }
  return true;
}

// The finite eigenvalues of one diagonal block, appended to `values`.
bool BlockEigenvalues(MatrixXd G, MatrixXd C, std::vector<std::complex<double>>& values) {
  Equilibrate(G, C);
  // Elements beyond the range of a double (a resistor of 1E-310 Ω, say) leave nothing to scale.
  if (!G.allFinite() || !C.allFinite()) return false;
  TQR qrC, qrG;
  if (!DeflateInfinite(G, C, qrC)) return false;
  // The eigenvalues at 0 are the infinite ones of C + μ·G: taken out the same way, they are
  // exact, where an eigenvalue solver would split a double one into two of size √ε.
  const Index size = G.rows();
  if (!DeflateInfinite(C, G, qrG)) return false;
  values.insert(values.end(), static_cast<std::size_t>(size - G.rows()), 0.0);
  if (G.rows() == 0) return true;
  // −C⁻¹·G has the eigenvalues left; C's decomposition still holds unless zeros were taken out.
  if (G.rows() != size) qrC.compute(C);
  const MatrixXd m = -qrC.solve(G);
  if (!m.allFinite()) return false;
  const Eigen::EigenSolver<MatrixXd> solver(m, false);
  if (solver.info() != Eigen::Success) return false;
  for (const auto& v : solver.eigenvalues()) values.push_back(v);
  return true;
}

}  // namespace

std::optional<std::vector<std::complex<double>>> FiniteEigenvalues(MatrixXd G, MatrixXd C,
                                                                   std::size_t* exact) {
  if (!G.allFinite() || !C.allFinite()) return std::nullopt;
  std::size_t zeros = 0;
  if (!EliminateSingletons(G, C, zeros)) return std::nullopt;
  const auto blocks = TriangularBlocks(G, C);
  if (!blocks) return std::nullopt;
  std::vector<std::complex<double>> values(zeros, 0.0);
  // A block of one element g + λc has −g/c, rounded once; none where c is noise beside g, and
  // 0 where g is noise beside c, as the blocks' rank decisions below take them.
  for (const TPencilBlock& block : *blocks) {
    if (block.rows.size() != 1) continue;
    const double g = G(block.rows[0], block.cols[0]), c = C(block.rows[0], block.cols[0]);
    const double size = std::max(std::fabs(g), std::fabs(c));
    if (std::fabs(c) <= kNoise * size) continue;
    values.push_back(std::fabs(g) <= kNoise * size ? 0.0 : -g / c);
  }
  if (exact != nullptr) *exact = values.size();
  for (const TPencilBlock& block : *blocks) {
    if (block.rows.size() == 1) continue;
    if (!BlockEigenvalues(G(block.rows, block.cols), C(block.rows, block.cols), values)) {
      return std::nullopt;
    }
  }
  return values;
}
