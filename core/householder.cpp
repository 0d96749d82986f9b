#include "core/householder.h"

#include "core/checked_math.h"

using namespace checked;

namespace {

// t = β × Σ A[i, j] × v[i] over i = j..m, then v[i] = v[i] − t × A[i, j]: one reflection of v.
template <typename Column>
void Reflect(int m, int j, double beta, const TSysMatrix& A, Column&& v) {
  double t = 0;
  for (int i = j; i <= m; ++i) t = Add(t, Mul(A[i][j], v(i)));
  t = Mul(beta, t);
  for (int i = j; i <= m; ++i) v(i) = Sub(v(i), Mul(t, A[i][j]));
}

}  // namespace

bool HouseholderSolve(int m, int c, TSysMatrix& A, TSysVector& b, TSysVector& d, TSysVector& x) {
  for (int j = 1; j <= c; ++j) {
    double s = 0;
    for (int i = j; i <= m; ++i) s = Add(s, Mul(A[i][j], A[i][j]));
    if (s <= 0) return false;
    // The sign of A[j, j] keeps |u| ≥ |σ|, so β and the back substitution never divide by 0.
    const double sigma = A[j][j] < 0 ? -Sqrt(s) : Sqrt(s);
    const double u = Add(A[j][j], sigma);
    const double beta = Div(1, Mul(u, sigma));
    d[j] = -sigma;
    A[j][j] = u;
    for (int k = j + 1; k <= c; ++k) {
      Reflect(m, j, beta, A, [&](int i) -> double& { return A[i][k]; });
    }
    Reflect(m, j, beta, A, [&](int i) -> double& { return b[i]; });
  }
  for (int j = c; j >= 1; --j) {
    double sum = 0;
    for (int k = j + 1; k <= c; ++k) sum = Add(sum, Mul(A[j][k], x[k]));
    x[j] = Div(Sub(b[j], sum), d[j]);
  }
  return true;
}
