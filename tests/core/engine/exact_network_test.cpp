#include "tests/core/exact_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/pole_zero.h"
#include "core/engine/sweep.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/filter_cascades.h"

// Filter cascades against the exact network: the engine's response, poles and group delay to the
// last digits of a double.

namespace {

using namespace reference;
using cascade::TApproximation;
using cascade::TDesign;
using cascade::TRealisation;

// Relative bounds: the response to the last digits of a double, the poles and the delay, which
// is formed from them, nearly so.
constexpr Real kResponseBound = 1E-12;
constexpr Real kRootBound = 1E-10;
constexpr Real kDelayBound = 1E-10;

// The largest relative error of a series of comparisons, and where it was.
struct TWorst {
  Real error = 0;
  std::string where;

  template <typename T>
  void Take(T actual, T expected, const std::string& at) {
    const Real e = std::abs(actual - expected) / std::abs(expected);
    if (std::isnan(error) || e <= error) return;  // a NaN, once seen, stays the result
    std::ostringstream text;
    text.precision(17);
    text << at << ": " << actual << " instead of " << expected;
    error = e;
    where = text.str();
  }
};

std::string Point(int output, double f) {
  return "output " + std::to_string(output) + " at " + std::to_string(f) + " Hz";
}

std::vector<TDesign> Designs() {
  std::vector<TDesign> designs;
  for (const TApproximation a : {TApproximation::Butterworth, TApproximation::Chebyshev05dB,
                                 TApproximation::Chebyshev1dB, TApproximation::Bessel}) {
    for (const TRealisation r : {TRealisation::SallenKey, TRealisation::MultipleFeedback}) {
      for (int order = 2; order <= 7; ++order) {
        for (const double a0 : {1E7, 1E5}) designs.push_back({a, r, order, a0});
      }
    }
  }
  return designs;
}

class ExactNetworkCascade : public ::testing::TestWithParam<TDesign> {
 protected:
  void SetUp() override {
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model_, sink)) << sink.texts;
  }

  // Calls check(output, node, k) at every sweep point of every output.
  void EveryPoint(const std::function<void(int, int, int)>& check) const {
    for (int k = 0; k <= model_->NPkt; ++k) {
      for (int o = 1; o <= model_->ONodeCount; ++o) check(o, model_->OutNodes[o], k);
    }
  }

  const TModelPtr model_ = cascade::Cascade(GetParam());
  const TExactNetwork exact_{*model_};
};

// One bound for every point, the stopband included, where |H| falls to 1E-14: the reference
// keeps its digits there (ExactNetworkReferenceCascade).
TEST_P(ExactNetworkCascade, ResponseAtEverySweepPoint) {
  TWorst worst;
  std::vector<Complex> volts;
  EveryPoint([&](int o, int node, int k) {
    const double f = model_->Freq[k];
    if (o == 1) volts = exact_.At(f).v;
    const int c = CurveIndex(1, o);
    worst.Take(Complex(model_->Real[c].Data[k], model_->Imag[c].Data[k]), volts[node], Point(o, f));
  });
  EXPECT_LE(worst.error, kResponseBound) << worst.where;
}

TEST_P(ExactNetworkCascade, GroupDelayAtEverySweepPoint) {
  TWorst worst;
  TNodeSolution solution;
  EveryPoint([&](int o, int node, int k) {
    const double f = model_->Freq[k];
    if (o == 1) solution = exact_.At(f);
    const double delay = model_->Delay[CurveIndex(1, o)].Data[k];
    worst.Take<Real>(delay, solution.Delay(node), Point(o, f));
  });
  EXPECT_LE(worst.error, kDelayBound) << worst.where;
}

// Every pole the engine reports against the exact pole nearest to it, the op-amps' own far poles
// included: f0 and Q of the pairs, the value of the real poles.
TEST_P(ExactNetworkCascade, PolesOfTheNetwork) {
  const std::vector<Complex> exact = exact_.Poles(cascade::PoleEstimates(GetParam()));
  for (double f = 10; f <= 1E9; f *= 100) {
    ASSERT_LE(exact_.Missing(exact, std::polar<Real>(2 * kPi * f, 2)), 1E-15)
        << "the reference lacks a pole near " << f << " Hz";
  }
  const TVariantRoots& roots = model_->Roots[0];
  ASSERT_TRUE(roots.Valid);
  ASSERT_EQ(roots.Poles.size(), exact.size());
  std::vector<TRoot> engine = roots.Poles;
  TWorst f0, q, real;
  for (const Complex& e : exact) {
    const auto distance = [&](TRoot p) { return std::abs(Complex(p) - e); };
    const auto nearest = std::min_element(engine.begin(), engine.end(), [&](TRoot a, TRoot b) {
      return distance(a) < distance(b);
    });
    const TRoot p = *nearest;
    engine.erase(nearest);
    std::ostringstream at;
    at.precision(17);
    at << "pole " << e;
    if (e.imag() == 0) {
      real.Take(Complex(p), e, at.str());
      continue;
    }
    f0.Take<Real>(RootFrequency(p), std::abs(e) / (2 * kPi), at.str());
    q.Take<Real>(RootQuality(p), std::abs(e) / (2 * std::abs(e.real())), at.str());
  }
  EXPECT_LE(f0.error, kRootBound) << "f0 of " << f0.where;
  EXPECT_LE(q.error, kRootBound) << "Q of " << q.where;
  EXPECT_LE(real.error, kRootBound) << real.where;
}

INSTANTIATE_TEST_SUITE_P(ExactNetworkFilters, ExactNetworkCascade, ::testing::ValuesIn(Designs()),
                         TCaseName());

// The reference against itself by two independent routes. These cascades have no zeros, so
// H(s)/H(s1) = ∏(s1 − p)/(s − p) over the exact poles p and τ = Σ −Re p/|jω − p|² at the last
// output, which sees every pole: the response of the linear system and the delay from its
// derivative must agree with them down to the stopband, where |H| is 1E-14.
class ExactNetworkReferenceCascade : public ::testing::TestWithParam<TDesign> {};

TEST_P(ExactNetworkReferenceCascade, AgreesWithItsPoleForm) {
  const TModelPtr model = cascade::Cascade(GetParam());
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink)) << sink.texts;  // for the sweep's frequencies
  const TExactNetwork exact(*model);
  const std::vector<Complex> poles = exact.Poles(cascade::PoleEstimates(GetParam()));
  const int last = model->OutNodes[model->ONodeCount];
  const Complex s1(0, 2 * kPi * model->Freq[0]);
  const Complex h1 = exact.At(model->Freq[0]).v[last];
  TWorst h, delay;
  for (int k = 0; k <= model->NPkt; ++k) {
    const double f = model->Freq[k];
    const Complex s(0, 2 * kPi * f);
    Complex ratio = 1;
    Real tau = 0;
    for (const Complex& p : poles) {
      ratio *= (s1 - p) / (s - p);
      tau -= p.real() / std::norm(s - p);
    }
    const TNodeSolution solution = exact.At(f);
    h.Take(solution.v[last], h1 * ratio, Point(model->ONodeCount, f));
    delay.Take(solution.Delay(last), tau, Point(model->ONodeCount, f));
  }
  EXPECT_LE(h.error, 1E-15L) << h.where;
  EXPECT_LE(delay.error, 1E-15L) << delay.where;
}

INSTANTIATE_TEST_SUITE_P(ExactNetworkFilters, ExactNetworkReferenceCascade,
                         ::testing::ValuesIn(Designs()), TCaseName());

// The reference against closed forms: H, τ and poles. The RC low-pass has H = 1/(1 + sRC),
// τ = RC/(1 + (ωRC)²) and the pole −1/RC; the inverting integrator with the op-amp's pole has
// H = −G·A0/D(s), D = (C/ωg)·s² + (C·(1 + A0) + G/ωg)·s + G, τ = Re(D'/D) at s = jω.
struct TClosedForm {
  const char* what;
  TModelPtr model;
  std::function<Complex(Complex s)> h;
  std::function<Real(Real w)> delay;
  std::vector<Complex> poles;
};

// The roots of a·s² + b·s + c, both real here, the smaller one without cancellation.
std::vector<Complex> RealQuadratic(Real a, Real b, Real c) {
  const Real q = -(b + std::sqrt(b * b - 4 * a * c)) / 2;
  return {q / a, c / q};
}

std::vector<TClosedForm> ClosedForms() {
  std::vector<TClosedForm> cases;
  const Real r = 1000, c = 100E-9;
  cases.push_back({"RC low-pass", Circuit({R(1, 2, 1000), C(2, 0, 100E-9)}, 1, {2}),
                   [=](Complex s) { return Real{1} / (Real{1} + s * r * c); },
                   [=](Real w) { return r * c / (1 + w * r * c * w * r * c); },
                   {-1 / (r * c)}});
  const Real g = 1 / 10E3L, ci = 100E-9, a0 = 1E5, wg = 2 * kPi * 10;
  const Real a = ci / wg, b = ci * (1 + a0) + g / wg;
  cases.push_back({"inverting integrator, A0 = 1E5, f(g) = 10 Hz",
                   Circuit({R(1, 2, 10E3), C(2, 3, 100E-9), Op(0, 2, 3, 1E5, 10)}, 1, {3}),
                   [=](Complex s) { return -g * a0 / ((a * s + b) * s + g); },
                   [=](Real w) {
                     const Complex s(0, w);
                     return std::real((2 * a * s + b) / ((a * s + b) * s + g));
                   },
                   RealQuadratic(a, b, g)});
  return cases;
}

TEST(ExactNetworkReference, AgreesWithClosedForms) {
  for (const TClosedForm& c : ClosedForms()) {
    const TExactNetwork exact(*c.model);
    const int node = c.model->OutNodes[1];
    for (const double f : {1E-3, 1.0, 1591.5494, 1E5, 1E8}) {
      const TNodeSolution solution = exact.At(f);
      const Real w = 2 * kPi * f;
      EXPECT_LE(std::abs(solution.v[node] / c.h({0, w}) - Real{1}), 1E-16L) << c.what << f;
      EXPECT_LE(std::abs(solution.Delay(node) / c.delay(w) - 1), 1E-15L) << c.what << f;
    }
    std::vector<Complex> estimates;
    for (const Complex& p : c.poles) estimates.push_back(p * Real{1.01});
    const std::vector<Complex> poles = exact.Poles(estimates);
    for (std::size_t i = 0; i < poles.size(); ++i) {
      EXPECT_LE(std::abs(poles[i] / c.poles[i] - Real{1}), 1E-17L) << c.what << " pole " << i;
    }
  }
}

}  // namespace
