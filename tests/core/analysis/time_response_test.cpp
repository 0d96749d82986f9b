#include "core/analysis/time_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

#include "core/analysis/state_realization.h"
#include "core/analysis/step_values.h"
#include "core/engine/sweep.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/exact_network.h"
#include "tests/core/filter_cascades.h"

namespace {

// Long double, for the references.
using Ld = long double;
using TReference = std::function<Ld(Ld)>;
const Ld kPiLd = std::numbers::pi_v<Ld>;

// The unit step response of an all-pole H(s) = ∏(−p)/∏(s − p) with distinct poles, by residues.
TReference AllPoleStep(std::vector<cascade::Complex> poles) {
  return [poles](Ld t) {
    cascade::Complex sum = 1;
    for (std::size_t i = 0; i < poles.size(); ++i) {
      cascade::Complex residue = std::exp(poles[i] * t) / poles[i];
      for (std::size_t j = 0; j < poles.size(); ++j) {
        residue *= -poles[j];
        if (j != i) residue /= poles[i] - poles[j];
      }
      sum += residue;
    }
    return sum.real();
  };
}

// A series R-L-C from the input with the output across C: ω0 = 1/√(LC), Q = √(L/C)/R.
constexpr double kL = 10E-3, kC = 100E-9;
const Ld kW0 = 1 / std::sqrt(Ld(kL) * Ld(kC));

TModelPtr SeriesRlc(double q) {
  return Circuit({R(1, 2, std::sqrt(kL / kC) / q), L(2, 3, kL), C(3, 0, kC)}, 1, {3});
}

TReference RlcStep(Ld q) {
  if (q == Ld{0.5}) return [](Ld t) { return 1 - (1 + kW0 * t) * std::exp(-kW0 * t); };
  const Ld zeta = 1 / (2 * q);
  const Ld wd = kW0 * std::sqrt(1 - zeta * zeta);
  return [=](Ld t) {
    return 1 - std::exp(-zeta * kW0 * t) *
                   (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t));
  };
}

// An op-amp integrator, R into the inverting input, C in the feedback, whose finite gain
// A(s) = A0·ωg/(s + ωg) makes H(s) = −A0·ωg/(RC·s² + (1 + RC·ωg·(1 + A0))·s + ωg): nearly the
// ramp −t/RC, its slope off by about 1/A0 + 1/(A0·ωg·RC) ≈ 1E-6.
constexpr double kRi = 1E3, kCi = 1E-6, kA0 = 1E7, kFg = 20;

TReference IntegratorStep() {
  const Ld rc = Ld(kRi) * kCi, wg = 2 * kPiLd * kFg;
  const Ld b = 1 + rc * wg * (1 + kA0);
  const Ld root = std::sqrt(b * b - 4 * rc * wg);
  const Ld p1 = -2 * wg / (b + root), p2 = (-b - root) / (2 * rc);
  return [=](Ld t) {
    return -Ld(kA0) * wg / rc / (p1 - p2) *
           (std::expm1(p1 * t) / p1 - std::expm1(p2 * t) / p2);
  };
}

cascade::TDesign Design(cascade::TApproximation approximation, int order) {
  return {approximation, cascade::TRealisation::SallenKey, order, 1E7};
}

// The reference of a case, from its calculated circuit.
using TReferenceOf = std::function<TReference(const TCircuitModel&)>;

TReferenceOf Formula(TReference step) {
  return [step](const TCircuitModel&) { return step; };
}

// A cascade's last output is all-pole: its step response from the exact network's poles (the
// filter's and the op-amps') and its gain H(0), in long double.
TReferenceOf FilterStep(cascade::TApproximation approximation, int order) {
  return [=](const TCircuitModel& model) {
    const reference::TExactNetwork exact(model);
    const auto poles = exact.Poles(cascade::PoleEstimates(Design(approximation, order)));
    const cascade::Complex s1(0, 2 * kPiLd * model.Freq[0]);
    cascade::Complex h0 = exact.At(model.Freq[0]).v[model.OutNodes[model.ONodeCount]];
    for (const auto& p : poles) h0 *= (s1 - p) / -p;
    const TReference unit = AllPoleStep(poles);
    return [unit, gain = h0.real()](Ld t) { return gain * unit(t); };
  };
}

struct TStepCase {
  const char* name;
  std::function<TModelPtr()> circuit;
  TReferenceOf step;
  double end;           // s
  double overshootPct;  // the textbook value, to the digits the books give
};

void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.name; }

double Tau() { return kRi * kCi; }

std::vector<TStepCase> StepCases() {
  using cascade::TApproximation;
  const double w0 = static_cast<double>(kW0);
  return {
      {"RcLowPass", [] { return Circuit({R(1, 2, kRi), C(2, 0, kCi)}, 1, {2}); },
       Formula([](Ld t) { return -std::expm1(-t / Tau()); }), 10 * Tau(), 0},
      {"RlcQ0_5", [] { return SeriesRlc(0.5); }, Formula(RlcStep(0.5L)), 20 / w0, 0},
      {"RlcQ0_707", [] { return SeriesRlc(std::numbers::sqrt2 / 2); },
       Formula(RlcStep(std::numbers::sqrt2_v<Ld> / 2)), 20 / w0, 4.32},
      {"RlcQ5", [] { return SeriesRlc(5); }, Formula(RlcStep(5)), 100 / w0, 72.9},
      {"Butterworth2",
       [] { return cascade::Cascade(Design(TApproximation::Butterworth, 2)); },
       FilterStep(TApproximation::Butterworth, 2), 3E-3, 4.32},
      {"Butterworth4",
       [] { return cascade::Cascade(Design(TApproximation::Butterworth, 4)); },
       FilterStep(TApproximation::Butterworth, 4), 5E-3, 10.8},
      {"Bessel4", [] { return cascade::Cascade(Design(TApproximation::Bessel, 4)); },
       FilterStep(TApproximation::Bessel, 4), 3E-3, 0.84},
  };
}

// The calculated results of a case, its last output being the one the reference describes.
TModelPtr Calculated(const TStepCase& c) {
  TModelPtr model = c.circuit();
  TRecordingSink sink;
  EXPECT_TRUE(Calculate(*model, sink)) << sink.texts;
  return model;
}

class TimeResponseFormula : public testing::TestWithParam<TStepCase> {};

// Every point of the step response agrees with the closed form within 1E-9 of the response's
// size, double poles (Q = 0.5) and op-amp cascades alike.
TEST_P(TimeResponseFormula, StepAgreesWithTheClosedForm) {
  const TStepCase& c = GetParam();
  const TModelPtr model = Calculated(c);
  const TTimeResponse response = ComputeTimeResponse(*model, TTimeSignal::Step, {0, c.end});
  const TTimeCurve& curve = response.Curves.back();
  const TReference step = c.step(*model);
  ASSERT_EQ(curve.State, TTimeCurveState::Regular);
  ASSERT_EQ(curve.Values.size(), std::size_t{kTimePoints});
  for (int i = 0; i < kTimePoints; ++i) {
    const double t = response.Times[static_cast<std::size_t>(i)];
    EXPECT_NEAR(curve.Values[static_cast<std::size_t>(i)], static_cast<double>(step(t)), 1E-9)
        << "t = " << t;
  }
}

// A reference measurement on the closed form in long double, relative to its final value: bisection for the level
// crossings, a golden section for the peak, each from a dense grid.
class TReferenceMeasure {
 public:
  // The response divided by its final value, taken a thousand ranges later.
  TReferenceMeasure(const TReference& step, Ld end)
      : step_([step, final = step(1000 * end)](Ld t) { return step(t) / final; }), end_(end) {}

  Ld Reach(Ld level) const {
    Ld before = 0;
    for (int i = 1; i <= kGrid; ++i) {
      const Ld t = end_ * i / kGrid;
      if (step_(t) >= level) return Bisect(before, t, [&](Ld x) { return step_(x) - level; });
      before = t;
    }
    return -1;
  }

  Ld Settle(Ld band) const {
    Ld inside = end_;
    for (int i = kGrid; i > 0; --i) {
      const Ld t = end_ * (i - 1) / kGrid;
      if (std::fabs(step_(t) - 1) > band) {
        return Bisect(t, inside, [&](Ld x) { return std::fabs(step_(x) - 1) - band; });
      }
      inside = t;
    }
    return 0;
  }

  Ld Peak() const {
    int best = 0;
    for (int i = 1; i <= kGrid; ++i) {
      if (step_(end_ * i / kGrid) > step_(end_ * best / kGrid)) best = i;
    }
    Ld a = end_ * std::max(best - 1, 0) / kGrid, b = end_ * std::min(best + 1, kGrid) / kGrid;
    const Ld golden = (std::sqrt(Ld{5}) - 1) / 2;
    for (int k = 0; k < 200; ++k) {
      const Ld x1 = b - golden * (b - a), x2 = a + golden * (b - a);
      (step_(x1) > step_(x2) ? b : a) = step_(x1) > step_(x2) ? x2 : x1;
    }
    return step_((a + b) / 2);
  }

 private:
  static constexpr int kGrid = 20000;

  static Ld Bisect(Ld a, Ld b, const std::function<Ld(Ld)>& f) {
    const bool rising = f(a) < 0;
    for (int k = 0; k < 100; ++k) {
      const Ld m = (a + b) / 2;
      ((f(m) < 0) == rising ? a : b) = m;
    }
    return (a + b) / 2;
  }

  TReference step_;
  Ld end_;
};

// The step values of the last output against the reference measurement, every time within 1E-9
// relative, the final value and the peak within 1E-9, and the overshoot against the textbook
// value to its digits.
TEST_P(TimeResponseFormula, StepValuesAreExact) {
  const TStepCase& c = GetParam();
  const TModelPtr model = Calculated(c);
  const TStepValues values = MeasureStepResponses(*model).back();
  ASSERT_EQ(values.Limit, TStepLimit::None);
  // The settling of the slowest cases lies beyond the drawn range.
  const TReference step = c.step(*model);
  const TReferenceMeasure reference(step, 4 * Ld(c.end));
  const auto expectTime = [&](TStepQuantity q, Ld expected) {
    ASSERT_TRUE(values[q].has_value()) << StepQuantityKey(q);
    EXPECT_NEAR(*values[q], static_cast<double>(expected), 1E-9 * static_cast<double>(expected))
        << StepQuantityKey(q);
  };
  EXPECT_NEAR(*values[TStepQuantity::Final], static_cast<double>(step(1)), 1E-9);  // settled
  expectTime(TStepQuantity::Rise, reference.Reach(0.9L) - reference.Reach(0.1L));
  expectTime(TStepQuantity::Delay, reference.Reach(0.5L));
  expectTime(TStepQuantity::Settle2, reference.Settle(0.02L));
  expectTime(TStepQuantity::Settle1, reference.Settle(0.01L));
  const double overshoot = static_cast<double>(std::max(reference.Peak() - 1, Ld{0}) * 100);
  // The peak within 1E-9 of the final value.
  EXPECT_NEAR(*values[TStepQuantity::Overshoot], overshoot, 100 * 1E-9);
  const int digits = c.overshootPct >= 10 ? 1 : 2;
  EXPECT_NEAR(*values[TStepQuantity::Overshoot], c.overshootPct, 0.5 * std::pow(10, -digits));
}

INSTANTIATE_TEST_SUITE_P(Circuits, TimeResponseFormula, testing::ValuesIn(StepCases()),
                         TCaseName());

// The overshoot of a series RLC is e^(−π/√(4Q² − 1)), exactly.
TEST(StepValues, OvershootOfTheSeriesRlc) {
  for (double q : {0.707, 2.0, 5.0}) {
    const TModelPtr model = SeriesRlc(q);
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model, sink));
    const double expected = 100 * std::exp(-std::numbers::pi / std::sqrt(4 * q * q - 1));
    EXPECT_NEAR(*MeasureStepResponses(*model)[0][TStepQuantity::Overshoot], expected,
                1E-9 * expected)
        << "Q = " << q;
  }
}

TModelPtr CalculatedCircuit(TModelPtr model) {
  TRecordingSink sink;
  EXPECT_TRUE(Calculate(*model, sink)) << sink.texts;
  return model;
}

TModelPtr RcHighPass() { return Circuit({C(1, 2, kCi), R(2, 0, kRi)}, 1, {2}); }

TModelPtr Integrator() {
  return Circuit({R(1, 2, kRi), C(2, 3, kCi), Op(0, 2, 3, kA0, kFg)}, 1, {3});
}

// A lossless L-C: poles on the imaginary axis, 1 − cos ω0·t for ever.
TModelPtr LosslessLc() { return Circuit({L(1, 2, kL), C(2, 0, kC)}, 1, {2}); }

// The impulse response is the derivative of the step response; where H passes the input
// straight through (a high-pass), the Dirac at 0 is reported with its weight and left out of
// the values.
TEST(TimeResponse, ImpulseResponses) {
  const double tau = Tau();
  const TModelPtr low = CalculatedCircuit(Circuit({R(1, 2, kRi), C(2, 0, kCi)}, 1, {2}));
  const TTimeResponse lowImpulse = ComputeTimeResponse(*low, TTimeSignal::Impulse, {0, 5 * tau});
  ASSERT_EQ(lowImpulse.Curves[0].State, TTimeCurveState::Regular);
  const TModelPtr high = CalculatedCircuit(RcHighPass());
  const TTimeResponse highStep = ComputeTimeResponse(*high, TTimeSignal::Step, {0, 5 * tau});
  const TTimeResponse highImpulse = ComputeTimeResponse(*high, TTimeSignal::Impulse, {0, 5 * tau});
  ASSERT_EQ(highStep.Curves[0].State, TTimeCurveState::Regular);
  ASSERT_EQ(highImpulse.Curves[0].State, TTimeCurveState::Dirac);
  EXPECT_NEAR(highImpulse.Curves[0].Dirac, 1, 1E-12);
  EXPECT_NE(TimeCurveNote(highImpulse.Curves[0]).find("Dirac-Anteil der Fläche 1 V·s"),
            std::string::npos);
  for (int i = 0; i < kTimePoints; i += 50) {
    const auto k = static_cast<std::size_t>(i);
    const double decay = std::exp(-lowImpulse.Times[k] / tau);
    EXPECT_NEAR(lowImpulse.Curves[0].Values[k] * tau, decay, 1E-9);
    EXPECT_NEAR(highStep.Curves[0].Values[k], decay, 1E-9);
    EXPECT_NEAR(highImpulse.Curves[0].Values[k] * tau, -decay, 1E-9);
  }
}

// From the circuit itself, with its signal and typed range; a circuit that cannot be calculated
// gives its message and no response.
TEST(TimeResponse, CalculatedFromTheCircuit) {
  TModelPtr model = Circuit({R(1, 2, kRi), C(2, 0, kCi)}, 1, {2});
  model->TimeDomain = {TTimeSignal::Impulse, {false, TScaleMode::scLin, 0, 5 * Tau()}, {}};
  TRecordingSink sink;
  const auto response = CalculateTimeResponse(*model, sink);
  ASSERT_NE(response, nullptr) << sink.texts;
  EXPECT_EQ(response->Signal, TTimeSignal::Impulse);
  EXPECT_EQ(response->Times.back(), 5 * Tau());
  EXPECT_NEAR(response->Curves[0].Values.back() * Tau(), std::exp(-5.0), 1E-12);

  model->Parts[1].Value = 0;
  EXPECT_EQ(CalculateTimeResponse(*model, sink), nullptr);
  EXPECT_NE(sink.texts.find("R1 hat den Wert 0"), std::string::npos) << sink.texts;
}

// A range that starts later gives the same values at the same times as one from 0.
TEST(TimeResponse, RangeStartingLater) {
  const TModelPtr model = CalculatedCircuit(SeriesRlc(5));
  const double end = 2E-3;
  const TTimeResponse whole = ComputeTimeResponse(*model, TTimeSignal::Step, {0, end});
  const TTimeResponse half = ComputeTimeResponse(*model, TTimeSignal::Step, {end / 2, end});
  const TReference step = RlcStep(5);
  for (int i = 0; i < kTimePoints; i += 25) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_NEAR(half.Curves[0].Values[k], static_cast<double>(step(half.Times[k])), 1E-9);
  }
  EXPECT_NEAR(half.Curves[0].Values.back(), whole.Curves[0].Values.back(), 1E-12);
}

// An integrator ramps (no final value, so no step values), a lossless L-C rings for ever (the
// same), a high-pass settles at 0 (a final value, nothing relative to it).
TEST(StepValues, ResponsesWithoutTheRelativeValues) {
  const TModelPtr integrator = CalculatedCircuit(Integrator());
  const double tau = Tau();
  const TTimeResponse ramp = ComputeTimeResponse(*integrator, TTimeSignal::Step, {0, 10 * tau});
  const TReference exact = IntegratorStep();
  for (int i = 0; i < kTimePoints; i += 10) {
    const auto k = static_cast<std::size_t>(i);
    const double t = ramp.Times[k];
    EXPECT_NEAR(ramp.Curves[0].Values[k], static_cast<double>(exact(t)), 1E-9 * (1 + t / tau));
    EXPECT_NEAR(ramp.Curves[0].Values[k], -t / tau, 1E-5 * (1 + t / tau));
  }
  const TModelPtr lc = CalculatedCircuit(LosslessLc());
  const TTimeResponse ringing = ComputeTimeResponse(*lc, TTimeSignal::Step, {0, 1E-3});
  for (int i = 0; i < kTimePoints; i += 10) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_NEAR(ringing.Curves[0].Values[k],
                1 - std::cos(static_cast<double>(kW0) * ringing.Times[k]), 1E-9);
  }
  const TModelPtr high = CalculatedCircuit(RcHighPass());
  struct TExpected {
    const TCircuitModel* model;
    TStepLimit limit;
    bool final;
  };
  for (const TExpected& e : {TExpected{integrator.get(), TStepLimit::NoFinalValue, false},
                             TExpected{lc.get(), TStepLimit::NoFinalValue, false},
                             TExpected{high.get(), TStepLimit::FinalZero, true}}) {
    const TStepValues values = MeasureStepResponses(*e.model)[0];
    EXPECT_EQ(values.Limit, e.limit) << testing::PrintToString(e.model->Roots[0].Poles);
    EXPECT_FALSE(StepLimitNote(values.Limit).empty());
    for (int q = 0; q < kStepQuantityCount; ++q) {
      const bool expected = e.final && q == static_cast<int>(TStepQuantity::Final);
      EXPECT_EQ(values.Values[static_cast<std::size_t>(q)].has_value(), expected)
          << StepQuantityKey(static_cast<TStepQuantity>(q));
    }
  }
}

// Each variant has its own response: the delay of an R-C low-pass is RC·ln 2 for every value of
// the variable capacitor.
TEST(StepValues, EveryVariant) {
  TModelPtr model = Circuit({R(1, 2, kRi), C(2, 0, kCi)}, 1, {2});
  MakeVariable(*model, 2, {2E-6, 5E-6});
  model = CalculatedCircuit(std::move(model));
  const std::vector<TStepValues> values = MeasureStepResponses(*model);
  ASSERT_EQ(values.size(), 3U);
  const double capacitors[] = {kCi, 2E-6, 5E-6};
  for (int v = 0; v < 3; ++v) {
    const double delay = kRi * capacitors[v] * std::numbers::ln2;
    EXPECT_EQ(values[static_cast<std::size_t>(v)].Variant, v + 1);
    EXPECT_NEAR(*values[static_cast<std::size_t>(v)][TStepQuantity::Delay], delay, 1E-9 * delay);
  }
}

// The automatic range: ten time constants of the slowest pole, at most 20 periods of a ringing,
// and for an integrator or a circuit without poles one period of the lowest frequency.
TEST(TimeResponse, AutomaticTimeEnd) {
  const double w0 = static_cast<double>(kW0);
  struct TRangeCase {
    const char* what;
    TModelPtr model;
    double end;
  };
  TRangeCase cases[] = {
      {"R-C", Circuit({R(1, 2, kRi), C(2, 0, kCi)}, 1, {2}), 10 * Tau()},
      {"Q 5", SeriesRlc(5), 10 / (w0 / 10)},
      {"Q 50", SeriesRlc(50), 20 * 2 * std::numbers::pi / (w0 * std::sqrt(1 - 1 / 1E4))},
      {"integrator", Integrator(), 0.5},
      {"divider", Circuit({R(1, 2, 1E3), R(2, 0, 1E3)}, 1, {2}), 0.5},
  };
  for (TRangeCase& c : cases) {
    c.model->ScFreq = {false, TScaleMode::scLog, 2, 2E5};
    const TModelPtr model = CalculatedCircuit(std::move(c.model));
    EXPECT_NEAR(AutomaticTimeEnd(*model), c.end, 1E-9 * c.end) << c.what;
  }
}

}  // namespace
