/*
 * Factor overwrites its own copy of the matrix with both factors and records the row swaps in
 * perm_, through which the solvers match right sides to the swapped rows. Solve and
 * SolveTransposed only read the factors, so one factorisation serves many calls, but it must have
 * returned true, since both divide by the diagonal.
 */
#include "core/complex_lu.h"

#include <cmath>
#include <utility>

namespace {

// Ranks pivots without a square root: 3 + 4i counts as 7, not 5.
double Size(const std::complex<double>& z) { return std::abs(z.real()) + std::abs(z.imag()); }

}  // namespace

bool TComplexLu::Factor(int n, std::vector<TComplex> a) {
  n_ = n;
  lu_ = std::move(a);
  perm_.resize(n);
  for (int k = 0; k < n; ++k) perm_[k] = k;
  for (int j = 0; j < n; ++j) {
    int pivot = j;
    for (int r = j + 1; r < n; ++r) {
      if (Size(At(r, j)) > Size(At(pivot, j))) pivot = r;
    }
    if (Size(At(pivot, j)) == 0) return false;
    if (pivot != j) {
      // The swap includes the multipliers already stored left of column j, so L keeps matching
      // perm_.
      for (int c = 0; c < n; ++c) std::swap(At(j, c), At(pivot, c));
      std::swap(perm_[j], perm_[pivot]);
    }
    for (int r = j + 1; r < n; ++r) {
      const TComplex factor = At(r, j) / At(j, j);
      At(r, j) = factor;
      if (factor == TComplex{}) continue;
      for (int c = j + 1; c < n; ++c) At(r, c) -= factor * At(j, c);
    }
  }
  return true;
}

void TComplexLu::Solve(std::vector<TComplex>& b) const {
  std::vector<TComplex> y(n_);
  for (int r = 0; r < n_; ++r) {
    TComplex sum = b[perm_[r]];
    for (int c = 0; c < r; ++c) sum -= At(r, c) * y[c];
    y[r] = sum;
  }
  for (int r = n_ - 1; r >= 0; --r) {
    TComplex sum = y[r];
    for (int c = r + 1; c < n_; ++c) sum -= At(r, c) * y[c];
    y[r] = sum / At(r, r);
  }
  b = std::move(y);
}

// P·A = L·U, so Aᵀ = Uᵀ·Lᵀ·P: solve Uᵀ·z = b, then Lᵀ·w = z, then x = Pᵀ·w.
void TComplexLu::SolveTransposed(std::vector<TComplex>& b) const {
  std::vector<TComplex> w = b;
  for (int r = 0; r < n_; ++r) {
    TComplex sum = w[r];
    for (int c = 0; c < r; ++c) sum -= At(c, r) * w[c];
    w[r] = sum / At(r, r);
  }
  for (int r = n_ - 1; r >= 0; --r) {
    TComplex sum = w[r];
    for (int c = r + 1; c < n_; ++c) sum -= At(c, r) * w[c];
    w[r] = sum;
  }
  // With perm_ = {2, 0, 1}, w[0] goes to b[2].
  for (int k = 0; k < n_; ++k) {
    b[perm_[k]] = w[k];
  }
}
