#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

#include "core/model/circuit_model.h"
#include "tests/core/circuit_builder.h"

// Low-pass filters of order 1..7 as cascades of unity-gain second-order stages (Sallen-Key or
// multiple feedback) with, for an odd order, a passive RC stage last: the op-amp before it is an
// ideal voltage source, so nothing loads the RC. The pole pairs come from the closed forms
// (Butterworth, Chebyshev) or from the roots of the Bessel polynomial, all computed here in long
// double, normalised to a cutoff of 1 (Chebyshev: the edge of the ripple band; Bessel: −3 dB).
namespace cascade {

using Real = long double;
using Complex = std::complex<Real>;
const Real kPi = std::numbers::pi_v<Real>;

enum class TApproximation { Butterworth, Chebyshev05dB, Chebyshev1dB, Bessel };
enum class TRealisation { SallenKey, MultipleFeedback };

struct TDesign {
  TApproximation approximation;
  TRealisation realisation;
  int order;
  double a0;         // open-loop gain of every op-amp
  double fg = 20;    // their pole, Hz
  double fc = 1000;  // cutoff, Hz
  double r = 10E3;   // every resistor
};

inline void PrintTo(const TDesign& d, std::ostream* os) {
  const char* names[] = {"Butterworth", "Chebyshev 0.5 dB", "Chebyshev 1 dB", "Bessel"};
  *os << names[static_cast<int>(d.approximation)]
      << (d.realisation == TRealisation::SallenKey ? " Sallen-Key" : " MFB") << " order "
      << d.order << " A0 1E" << std::lround(std::log10(d.a0));
}

// A normalised section: a pole pair of natural frequency f0 and quality q, or a real pole at
// −f0 when q is 0.
struct TSection {
  Real f0;
  Real q;
};

// From the poles in the upper half-plane and on the real axis, pairs by rising Q, the real pole
// last.
inline std::vector<TSection> Sections(const std::vector<Complex>& poles) {
  std::vector<TSection> pairs;
  std::vector<TSection> real;
  for (const Complex& p : poles) {
    if (p.imag() > 0) pairs.push_back({std::abs(p), std::abs(p) / (-2 * p.real())});
    if (p.imag() == 0) real.push_back({-p.real(), 0});
  }
  std::sort(pairs.begin(), pairs.end(), [](TSection a, TSection b) { return a.q < b.q; });
  pairs.insert(pairs.end(), real.begin(), real.end());
  return pairs;
}

// The Chebyshev poles −sinh(a)·sin θk + j·cosh(a)·cos θk, θk = (2k − 1)π/2n; a = 0 stands for
// Butterworth. The real pole of an odd order is set exactly real.
inline std::vector<Complex> ChebyshevPoles(int order, Real a) {
  std::vector<Complex> poles;
  for (int k = 1; k <= order; ++k) {
    const Real theta = (2 * k - 1) * kPi / (2 * order);
    const Real re = a == 0 ? -std::sin(theta) : -std::sinh(a) * std::sin(theta);
    const Real im = a == 0 ? std::cos(theta) : std::cosh(a) * std::cos(theta);
    poles.push_back({re, 2 * k - 1 == order ? 0 : im});
  }
  return poles;
}

inline Real RippleParameter(int order, Real rippleDb) {
  const Real epsilon = std::sqrt(std::pow(Real{10}, rippleDb / 10) - 1);
  return std::asinh(1 / epsilon) / order;
}

// The reverse Bessel polynomial, coefficients of s^0..s^n: (2n − k)! / (2^(n−k)·k!·(n − k)!).
inline std::vector<Real> BesselPolynomial(int n) {
  std::vector<Real> c(n + 1);
  c[n] = 1;
  for (int k = n; k > 0; --k) c[k - 1] = c[k] * (2 * n - k + 1) * k / (2 * (n - k + 1));
  return c;
}

inline Complex Horner(const std::vector<Real>& c, Complex s) {
  Complex sum = 0;
  for (auto k = c.size(); k-- > 0;) sum = sum * s + c[k];
  return sum;
}

inline Complex HornerDerivative(const std::vector<Real>& c, Complex s) {
  Complex sum = 0;
  for (auto k = c.size(); k-- > 1;) sum = sum * s + Real(k) * c[k];
  return sum;
}

// Every root of the polynomial by simultaneous Newton steps, each deflated by the other roots
// (Aberth), from points on a circle; roots whose imaginary part is rounding are set real.
inline std::vector<Complex> PolynomialRoots(const std::vector<Real>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  const Real radius = std::pow(std::abs(c[0] / c[n]), Real{1} / n);
  std::vector<Complex> z;
  for (int k = 0; k < n; ++k) z.push_back(std::polar(radius, 2 * kPi * (k + Real{0.25}) / n));
  bool moving = true;
  for (int sweep = 0; sweep < 100 && moving; ++sweep) {
    moving = false;
    for (int i = 0; i < n; ++i) {
      const Complex value = Horner(c, z[i]);
      if (value == Real{0}) continue;  // exactly on the root
      Complex deflated = HornerDerivative(c, z[i]) / value;
      for (int j = 0; j < n; ++j) {
        if (j != i) deflated -= Real{1} / (z[i] - z[j]);
      }
      const Complex step = Real{1} / deflated;
      z[i] -= step;
      moving = moving || std::abs(step) > 1E-18L * std::abs(z[i]);
    }
  }
  for (Complex& r : z) {
    if (std::abs(r.imag()) < 1E-15L * std::abs(r)) r = r.real();
  }
  return z;
}

// |θn(0) / θn(jω)|², falling from 1 with ω.
inline Real BesselPower(const std::vector<Real>& c, Real w) {
  return std::norm(c[0] / Horner(c, Complex(0, w)));
}

// The Bessel poles of delay 1 scaled to −3 dB at ω = 1; the −3 dB point found by bisection.
inline std::vector<Complex> BesselPoles(int order) {
  const std::vector<Real> c = BesselPolynomial(order);
  Real low = 0;
  Real high = order + 1;
  for (int step = 0; step < 200; ++step) {
    const Real middle = (low + high) / 2;
    (BesselPower(c, middle) > Real{0.5} ? low : high) = middle;
  }
  std::vector<Complex> poles = PolynomialRoots(c);
  for (Complex& p : poles) p /= low;
  return poles;
}

inline std::vector<Complex> NormalisedPoles(TApproximation approximation, int order) {
  switch (approximation) {
    case TApproximation::Butterworth: return ChebyshevPoles(order, 0);
    case TApproximation::Chebyshev05dB:
      return ChebyshevPoles(order, RippleParameter(order, Real{0.5}));
    case TApproximation::Chebyshev1dB: return ChebyshevPoles(order, RippleParameter(order, 1));
    case TApproximation::Bessel: return BesselPoles(order);
  }
  return {};
}

// The poles of the design in 1/s: of the ideal filter, and one real pole per op-amp near its
// closed-loop bandwidth A0·ωg (the stages are followers at high frequencies), spread by 10 %
// each, as the search of the network's poles needs distinct starting points.
inline std::vector<Complex> PoleEstimates(const TDesign& d) {
  std::vector<Complex> poles;
  for (const Complex& p : NormalisedPoles(d.approximation, d.order)) {
    poles.push_back(p * (2 * kPi * d.fc));
  }
  for (int k = 0; k < d.order / 2; ++k) {
    poles.push_back(-Real(d.a0) * 2 * kPi * d.fg * (1 + Real{0.1} * k));
  }
  return poles;
}

// Adds one stage from node `in`; returns its output node. `next` is the first free node.
inline int AddStage(const TDesign& d, TSection section, int in, int& next,
                    std::vector<TPart>& parts) {
  const double w0 = static_cast<double>(2 * kPi * d.fc * section.f0);
  const double q = static_cast<double>(section.q);
  if (q == 0) {
    const int out = next++;
    parts.insert(parts.end(), {R(in, out, d.r), C(out, 0, 1 / (w0 * d.r))});
    return out;
  }
  const int a = next++;
  const int b = next++;
  const int out = next++;
  if (d.realisation == TRealisation::SallenKey) {
    // R1 = R2 = R: ω0 = 1/(R·√(C1·C2)), Q = √(C1/C2)/2.
    parts.insert(parts.end(), {R(in, a, d.r), R(a, b, d.r), C(a, out, 2 * q / (w0 * d.r)),
                               C(b, 0, 1 / (2 * q * w0 * d.r)), Op(b, out, out, d.a0, d.fg)});
  } else {
    // R1 = R2 = R3 = R, gain −1: ω0 = 1/(R·√(C1·C2)), Q = √(C1/C2)/3.
    parts.insert(parts.end(), {R(in, a, d.r), R(a, out, d.r), R(a, b, d.r),
                               C(a, 0, 3 * q / (w0 * d.r)), C(b, out, 1 / (3 * q * w0 * d.r)),
                               Op(0, b, out, d.a0, d.fg)});
  }
  return out;
}

// The cascade with the input at node 1, every stage's output an output node, swept
// logarithmically from fc/100 to 100·fc.
inline TModelPtr Cascade(const TDesign& d) {
  std::vector<TPart> parts;
  std::vector<int> outs;
  int node = 1;
  int next = 2;
  for (const TSection& s : Sections(NormalisedPoles(d.approximation, d.order))) {
    node = AddStage(d, s, node, next, parts);
    outs.push_back(node);
  }
  TModelPtr model = Circuit(parts, 1, outs);
  model->ScFreq = {true, TScaleMode::scLog, d.fc / 100, d.fc * 100};
  return model;
}

}  // namespace cascade
