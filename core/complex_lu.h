#pragma once

#include <complex>
#include <vector>

// A dense complex system of small size, factored once (Gaussian elimination with partial
// pivoting) and solved for several right sides, also with the transposed matrix.
class TComplexLu {
 public:
  using TComplex = std::complex<double>;

  // a: n × n, row-major. False when a column has no non-zero pivot left (singular).
  bool Factor(int n, std::vector<TComplex> a);
  // Solves A·x = b in place.
  void Solve(std::vector<TComplex>& b) const;
  // Solves Aᵀ·x = b in place.
  void SolveTransposed(std::vector<TComplex>& b) const;

 private:
  TComplex& At(int r, int c) { return lu_[r * n_ + c]; }
  const TComplex& At(int r, int c) const { return lu_[r * n_ + c]; }

  int n_ = 0;
  std::vector<TComplex> lu_;  // L below the diagonal (unit diagonal), U on and above it
  std::vector<int> perm_;     // row k of the factors is row perm_[k] of A
};
