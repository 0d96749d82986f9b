/*
 * Computes low-pass prototypes as lists of pole sections and measures their attenuation. Prototype
 * picks the pole source for the approximation, sorts the sections and sets the attenuation at 0;
 * Attenuation multiplies the sections' power responses, and EdgeFrequency inverts it by bisection.
 * RequiredOrder runs this chain for rising orders until one meets the requirement. Poles are found
 * in long double and rounded to double only when they become sections.
 */
#include "core/analysis/filter_prototype.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using TWide = long double;
using TWideComplex = std::complex<TWide>;

constexpr TWide kPiWide = std::numbers::pi_v<TWide>;

// Expects a pole in the left half-plane, which makes Q positive. The test for a real pole is
// exact, so callers must hand over an imaginary part of exactly 0.
TPoleSection SectionOf(TWideComplex pole) {
  const TWide w0 = std::abs(pole);
  if (pole.imag() == 0) return {static_cast<double>(w0), 0};
  return {static_cast<double>(w0), static_cast<double>(w0 / (-2 * pole.real()))};
}

// The poles −sinh(a)·sin θk + j·cosh(a)·cos θk of the upper half-plane and the real one of an
// odd order; a = 0 gives Butterworth's on the unit circle.
std::vector<TPoleSection> ChebyshevSections(int order, TWide a) {
  std::vector<TPoleSection> sections;
  for (int k = 1; 2 * k - 1 <= order; ++k) {
    const TWide theta = (2 * k - 1) * kPiWide / (2 * order);
    const TWide re = a == 0 ? -std::sin(theta) : -std::sinh(a) * std::sin(theta);
    // The middle pole of an odd order gets an exact 0, since the rounded cosine of π/2 would make
    // it a pair. Order 3 gives θ = 30° with Q = 1 for Butterworth, then the real pole at 90°.
    const TWide im = 2 * k - 1 == order ? 0 : (a == 0 ? 1 : std::cosh(a)) * std::cos(theta);
    sections.push_back(SectionOf({re, im}));
  }
  return sections;
}

TWide Epsilon(double rippleDb) { return std::sqrt(std::pow(TWide{10}, rippleDb / 10) - 1); }

// The reverse Bessel polynomial θn, coefficients of s^0 … s^n: (2n − k)!/(2^(n−k)·k!·(n − k)!).
std::vector<TWide> ReverseBessel(int n) {
  std::vector<TWide> c(n + 1);
  c[n] = 1;
  // Runs down from the leading 1, each coefficient from the one above, which avoids large
  // factorials; n = 2 gives 3, 3, 1, that is s² + 3s + 3.
  for (int k = n; k > 0; --k) c[k - 1] = c[k] * k * (2 * n - k + 1) / (2 * (n - k + 1));
  return c;
}

TWideComplex Evaluate(const std::vector<TWide>& c, TWideComplex s) {
  TWideComplex sum = 0;
  for (auto k = c.size(); k-- > 0;) sum = sum * s + c[k];
  return sum;
}

// Every root of the monic polynomial c by the Weierstrass (Durand-Kerner) iteration.
std::vector<TWideComplex> Roots(const std::vector<TWide>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  std::vector<TWideComplex> z(n);
  const TWideComplex seed(0.4L, 0.9L);
  // The product of the roots has the magnitude |c[0]|, so this is their geometric mean. The powers
  // of the complex seed spread the starting points off the real axis and apart from each other, as
  // the denominator must not be 0.
  const TWide radius = std::pow(std::abs(c[0]), TWide{1} / n);
  for (int k = 0; k < n; ++k) z[k] = radius * std::pow(seed, k);
  for (int sweep = 0; sweep < 500; ++sweep) {
    TWide largest = 0;
    for (int i = 0; i < n; ++i) {
      TWideComplex denominator = 1;
      for (int j = 0; j < n; ++j) {
        if (j != i) denominator *= z[i] - z[j];
      }
      const TWideComplex step = Evaluate(c, z[i]) / denominator;
      // Updated in place, so the roots that follow in this sweep already use the new value.
      z[i] -= step;
      largest = std::max(largest, std::abs(step) / std::abs(z[i]));
    }
    if (largest < 1E-19L) break;
  }
  for (TWideComplex& r : z) {
    // Rounding can leave a real root slightly off the axis. Unsnapped, it would pass for a pair,
    // or be dropped by BesselSections if just below the axis.
    if (std::abs(r.imag()) < 1E-14L * std::abs(r)) r = r.real();
  }
  return z;
}

// The frequency where |θn(0)/θn(jω)|² falls to one half, by bisection.
TWide BesselHalfPower(const std::vector<TWide>& c) {
  TWide low = 0;
  TWide high = static_cast<TWide>(c.size());
  for (int step = 0; step < 100; ++step) {
    const TWide middle = (low + high) / 2;
    const TWide power = std::norm(c[0] / Evaluate(c, TWideComplex(0, middle)));
    (power > TWide{0.5} ? low : high) = middle;
  }
  return (low + high) / 2;
}

std::vector<TPoleSection> BesselSections(int order, bool byDelay) {
  const std::vector<TWide> c = ReverseBessel(order);
  // The polynomial has the delay 1 at 0 by itself; only the −3 dB form needs its poles divided by
  // the half-power frequency.
  const TWide scale = byDelay ? 1 : BesselHalfPower(c);
  std::vector<TPoleSection> sections;
  for (const TWideComplex& r : Roots(c)) {
    // One root of each conjugate pair stands for both; a real root has the imaginary part 0 and
    // stays.
    if (r.imag() >= 0) sections.push_back(SectionOf(r / scale));
  }
  return sections;
}

std::vector<TPoleSection> LinkwitzRileySections(int order) {
  std::vector<TPoleSection> sections;
  for (TPoleSection s : ChebyshevSections(order / 2, 0)) {
    // A real pole squared is a pair of Q 0.5.
    if (s.Q == 0) {
      sections.push_back({s.W0, 0.5});
    } else {
      sections.insert(sections.end(), {s, s});
    }
  }
  return sections;
}

std::vector<TPoleSection> Sections(TFilterApproximation approximation, int order, double rippleDb) {
  switch (approximation) {
    case TFilterApproximation::Butterworth:
      return ChebyshevSections(order, 0);
    case TFilterApproximation::Chebyshev:
      // The ripple sets how far the poles move from the unit circle towards the imaginary axis; it
      // must be above 0.
      return ChebyshevSections(order, std::asinh(1 / Epsilon(rippleDb)) / order);
    case TFilterApproximation::Bessel:
      return BesselSections(order, false);
    case TFilterApproximation::BesselDelay:
      return BesselSections(order, true);
    case TFilterApproximation::LinkwitzRiley:
      return LinkwitzRileySections(order);
  }
  return {};
}

// The squared magnitude of one section, 1 at ω = 0; a pair with Q = 1/√2 gives 0.5 at its W0.
double SectionPower(TPoleSection s, double w) {
  const double x = w / s.W0;
  if (s.Q == 0) return 1 / (1 + x * x);
  const double real = 1 - x * x;
  const double imag = x / s.Q;
  return 1 / (real * real + imag * imag);
}

}  // namespace

TPrototype Prototype(TFilterApproximation approximation, int order, double rippleDb) {
  TPrototype prototype;
  prototype.Sections = Sections(approximation, order, rippleDb);
  std::stable_sort(
      prototype.Sections.begin(), prototype.Sections.end(), [](TPoleSection a, TPoleSection b) {
        // The real pole, marked by Q = 0, would sort first by Q alone, so it is ranked behind the
        // pairs explicitly.
        return (a.Q == 0 ? 1 : 0) < (b.Q == 0 ? 1 : 0) || (a.Q != 0 && b.Q != 0 && a.Q < b.Q);
      });
  const bool evenChebyshev = approximation == TFilterApproximation::Chebyshev && order % 2 == 0;
  prototype.DcDb = evenChebyshev ? rippleDb : 0;
  return prototype;
}

double Attenuation(const TPrototype& prototype, double w) {
  double power = 1;
  for (TPoleSection s : prototype.Sections) power *= SectionPower(s, w);
  // The sections give 0 dB at ω = 0, but an even Chebyshev lies a ripple below its maximum there;
  // DcDb shifts the reference to that maximum.
  return prototype.DcDb - 10 * std::log10(power);
}

double EdgeFrequency(const TPrototype& prototype, double db) {
  // The attenuation rises with ω; bisection on log ω.
  double low = -6;
  double high = 6;
  for (int step = 0; step < 200 && low < high; ++step) {
    const double middle = (low + high) / 2;
    // Stops once the midpoint can no longer be told from a bound. A target outside 1E-6 to 1E6
    // ends at the nearer limit.
    if (middle == low || middle == high) break;
    (Attenuation(prototype, std::pow(10.0, middle)) < db ? low : high) = middle;
  }
  return std::pow(10.0, (low + high) / 2);
}

TPrototype Scaled(const TPrototype& prototype, double factor) {
  TPrototype scaled = prototype;
  for (TPoleSection& s : scaled.Sections) s.W0 *= factor;
  return scaled;
}

int RequiredOrder(TFilterApproximation approximation, const TFilterRequirement& requirement,
                  double stopW) {
  const bool chebyshev = approximation == TFilterApproximation::Chebyshev;
  const int step = approximation == TFilterApproximation::LinkwitzRiley ? 2 : 1;
  for (int order = step; order <= kMaxFilterOrder; order += step) {
    const TPrototype prototype = Prototype(approximation, order, requirement.PassDb);
    // Chebyshev already has PassDb as its ripple with the edge at 1; the others are rescaled to
    // reach PassDb there. Butterworth with 3 dB, 40 dB and stopW = 10 gets 39.98 dB at order 2, so
    // the answer is 3.
    const double edge = chebyshev ? 1 : EdgeFrequency(prototype, requirement.PassDb);
    const TPrototype edged = Scaled(prototype, 1 / edge);
    if (Attenuation(edged, stopW) >= requirement.StopDb) return order;
  }
  return 0;
}
