#include "core/analysis/state_realization.h"

#include <algorithm>
#include <cmath>
#include <unsupported/Eigen/MatrixFunctions>
#include <vector>

namespace {

// s + c0 (Degree 1) or s² + c1·s + c0 (Degree 2), real.
struct TFactor {
  int Degree;
  double c1, c0;
};

// The real factors of the roots: a pair of conjugate roots is taken once, from its member in the
// upper half-plane. None when the lower members do not match the upper ones in number.
std::optional<std::vector<TFactor>> RealFactors(const std::vector<TRoot>& roots) {
  std::vector<TFactor> factors;
  int balance = 0;
  for (const TRoot& r : roots) {
    if (r.imag() > 0) {
      factors.push_back({2, -2 * r.real(), std::norm(r)});
      ++balance;
    } else if (r.imag() < 0) {
      --balance;
    } else {
      factors.push_back({1, 0, -r.real()});
    }
  }
  if (balance != 0) return std::nullopt;
  return factors;
}

// Coefficients of s^0, s^1, … of a product of factors.
using TPolynomial = std::vector<double>;

TPolynomial Times(const TPolynomial& p, const TFactor& f) {
  const TPolynomial factor =
      f.Degree == 1 ? TPolynomial{f.c0, 1} : TPolynomial{f.c0, f.c1, 1};
  TPolynomial product(p.size() + factor.size() - 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += p[i] * factor[j];
  }
  return product;
}

struct TSection {
  TFactor Denominator;
  TPolynomial Numerator{1};

  int Room() const { return Denominator.Degree - static_cast<int>(Numerator.size()) + 1; }
};

// A place for each zero factor: a pair of complex zeros in a second-order section without zeros,
// made from two first-order ones where no pole pair is free; a real zero wherever one is free.
bool PlaceZeros(const std::vector<TFactor>& zeros, std::vector<TSection>& sections) {
  for (int degree : {2, 1}) {
    for (const TFactor& zero : zeros) {
      if (zero.Degree != degree) continue;
      auto free = std::find_if(sections.begin(), sections.end(),
                               [&](const TSection& s) { return s.Room() >= degree; });
      if (free == sections.end() && degree == 2) {
        std::vector<std::size_t> single;
        for (std::size_t i = 0; i < sections.size() && single.size() < 2; ++i) {
          if (sections[i].Denominator.Degree == 1) single.push_back(i);
        }
        if (single.size() < 2) return false;
        const double p = -sections[single[0]].Denominator.c0;
        const double q = -sections[single[1]].Denominator.c0;
        sections[single[0]].Denominator = {2, -(p + q), p * q};
        sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(single[1]));
        free = sections.begin() + static_cast<std::ptrdiff_t>(single[0]);
      }
      if (free == sections.end()) return false;
      free->Numerator = Times(free->Numerator, zero);
    }
  }
  return true;
}

// One section as state equations with input w, scaled by g so that its gain is near 1 about its
// natural frequency ω0; returns g, the factor the section's gain was divided by.
//   first order:  x' = p·x + w,  y = c·x + d·w
//   second order: z1' = ω0·z2, z2' = −(a0/ω0)·z1 − a1·z2 + w (z1 = ω0·x, z2 = x' of the
//                 companion form), y = c1·z1 + c2·z2 + d·w
double RealizeSection(const TSection& section, TStateRealization& s) {
  const TFactor& den = section.Denominator;
  const int k = den.Degree;
  const double a1 = den.c1, a0 = den.c0;
  const double w0 = a0 != 0 ? std::sqrt(std::fabs(a0)) : a1 != 0 ? std::fabs(a1) : 1;
  TPolynomial n = section.Numerator;
  n.resize(static_cast<std::size_t>(k + 1), 0.0);
  double g = 0;
  for (int j = 0; j <= k; ++j) g += std::fabs(n[j]) * std::pow(w0, j - k);
  for (double& c : n) c /= g;
  s.A.setZero(k, k);
  s.B.setZero(k);
  s.C.setZero(k);
  s.B(k - 1) = 1;
  if (k == 1) {
    const double p = -a0;
    s.A(0, 0) = p;
    s.C(0) = n[0] + n[1] * p;
  } else {
    s.A << 0, w0, -a0 / w0, -a1;
    s.C << (n[0] - n[2] * a0) / w0, n[1] - n[2] * a1;
  }
  s.D = n[static_cast<std::size_t>(k)];
  return g;
}

// The sections one after the other: each one's input is the output of the one before it.
TStateRealization Cascade(const std::vector<TSection>& sections, double gain) {
  Eigen::Index n = 0;
  for (const TSection& s : sections) n += s.Denominator.Degree;
  TStateRealization total{Eigen::MatrixXd::Zero(n, n), Eigen::VectorXd::Zero(n),
                          Eigen::RowVectorXd::Zero(n), 1};
  // The input of the next section as C·x + D·u of the sections so far.
  Eigen::Index at = 0;
  for (const TSection& section : sections) {
    TStateRealization s;
    gain *= RealizeSection(section, s);
    const Eigen::Index k = s.A.rows();
    total.A.block(at, 0, k, n) += s.B * total.C;
    total.A.block(at, at, k, k) = s.A;
    total.B.segment(at, k) = s.B * total.D;
    total.C *= s.D;
    total.C.segment(at, k) = s.C;
    total.D *= s.D;
    at += k;
  }
  total.C *= gain;
  total.D *= gain;
  return total;
}

}  // namespace

std::optional<TStateRealization> RealizeTransferFunction(const TOutputRoots& roots) {
  const auto poles = RealFactors(roots.Poles);
  const auto zeros = RealFactors(roots.Zeros);
  if (!poles || !zeros || roots.Zeros.size() > roots.Poles.size()) return std::nullopt;
  std::vector<TSection> sections;
  for (const TFactor& p : *poles) sections.push_back({p});
  if (!PlaceZeros(*zeros, sections)) return std::nullopt;
  return Cascade(sections, roots.Gain);
}

TTransition Transition(const TStateRealization& system, double dt) {
  const Eigen::Index n = system.A.rows();
  Eigen::MatrixXd m = Eigen::MatrixXd::Zero(n + 1, n + 1);
  m.topLeftCorner(n, n) = system.A * dt;
  m.topRightCorner(n, 1) = system.B * dt;
  const Eigen::MatrixXd e = m.exp();
  return {e.topLeftCorner(n, n), e.topRightCorner(n, 1)};
}
