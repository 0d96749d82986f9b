/*
 * Computes the step or impulse response of the outputs at evenly spaced times, from the poles and
 * zeros already found. Each output's transfer function becomes state equations, and one transition
 * matrix then carries the state exactly from one time to the next. The time range comes from the
 * circuit's settings or is derived from the poles, so the roots must be calculated before either
 * the range or the curves. A curve that cannot be given in full carries a state instead, which is
 * turned into a note for the user.
 */
#include "core/analysis/time_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/analysis/coincident_poles.h"
#include "core/analysis/state_realization.h"
#include "core/base/messages.h"
#include "core/engine/sweep.h"

namespace {

// Rounding leaves roots this far off 0 or the imaginary axis, relative to the largest pole.
constexpr double kRounding = 1E-9;
// After 10 time constants e^(−10) ≈ 0.00005 of a decaying term is left.
constexpr double kTimeConstants = 10;
constexpr double kRingingPeriods = 20;

double LargestPole(const TVariantRoots& roots) {
  double largest = 0;
  for (const TRoot& p : roots.Poles) largest = std::max(largest, std::abs(p));
  return largest;
}

// With a largest pole of 1E6 everything up to 1E-3 counts as 0. The comparison includes equality
// so that a circuit with all its poles at exactly 0 passes too.
bool IsPoleAtZero(TRoot pole, const TVariantRoots& roots) {
  return std::abs(pole) <= kRounding * LargestPole(roots);
}

// The span a pole asks for; 0 for a pole at 0.
double PoleSpan(TRoot p, const TVariantRoots& roots) {
  if (IsPoleAtZero(p, roots)) return 0;
  // A pole on the imaginary axis never decays; its infinite span is cut by the ringing limit
  // below. Example: −100 ± 10000j asks for 0.1 s by decay but 20 periods last 0.0126 s, so the
  // span is 0.0126 s.
  const double decay = std::fabs(p.real()) > 0 ? kTimeConstants / std::fabs(p.real())
                                               : std::numeric_limits<double>::infinity();
  if (p.imag() == 0) return decay;
  return std::min(decay, kRingingPeriods * 2 * std::numbers::pi / std::fabs(p.imag()));
}

// The lowest frequency of the frequency scale: its start, or the first point of a linear scale
// that starts at 0.
double LowestFrequency(const TScale& scale) {
  return scale.SBeg > 0 ? scale.SBeg : scale.SEnd / kNPkt;
}

// The state at `start` of the circuit at rest before t = 0.
Eigen::VectorXd StartState(const TStateRealization& system, TTimeSignal signal, double start) {
  const bool step = signal == TTimeSignal::Step;
  // A unit impulse at t = 0 puts the state at B at once, after which it runs free as Phi·B; a step
  // starts from zero and has reached Gamma.
  if (start == 0) return step ? Eigen::VectorXd::Zero(system.B.size()) : system.B;
  const TTransition t = Transition(system, start);
  return step ? t.Gamma : Eigen::VectorXd(t.Phi * system.B);
}

void Sample(const TStateRealization& system, TTimeSignal signal, TTimeRange range,
            TTimeCurve& curve) {
  const bool step = signal == TTimeSignal::Step;
  // The points are equally spaced, so one matrix exponential serves them all. The spacing must
  // match that of Times in ComputeTimeResponse, as Values[i] belongs to Times[i].
  const TTransition t = Transition(system, (range.End - range.Start) / kNPkt);
  Eigen::VectorXd x = StartState(system, signal, range.Start);
  Eigen::VectorXd next(x.size());
  // For an impulse, D is the weight of a Dirac pulse at t = 0, which no sample can show; it goes
  // into curve.Dirac instead.
  const double direct = step ? system.D : 0;
  curve.Values.resize(kTimePoints);
  for (int i = 0; i < kTimePoints; ++i) {
    curve.Values[i] = system.C.dot(x) + direct;
    next.noalias() = t.Phi * x;
    if (step) next += t.Gamma;
    x.swap(next);
  }
  const bool finite = std::all_of(curve.Values.begin(), curve.Values.end(),
                                  [](double v) { return std::isfinite(v); });
  // Tested first, so that an overflowing impulse response is not reported as a Dirac curve with
  // values.
  if (!finite) {
    curve.State = TTimeCurveState::Overflow;
    curve.Values.clear();
  } else if (!step && system.D != 0) {
    curve.State = TTimeCurveState::Dirac;
    curve.Dirac = system.D;
  } else {
    curve.State = TTimeCurveState::Regular;
  }
}

void ComputeCurve(const TVariantRoots& roots, TTimeSignal signal, TTimeRange range,
                  TTimeCurve& curve) {
  if (!roots.Valid) return;
  const auto system =
      RealizeTransferFunction(roots.Outputs[static_cast<std::size_t>(curve.Output - 1)]);
  if (!system) {
    curve.State = TTimeCurveState::NotProper;
    return;
  }
  Sample(*system, signal, range, curve);
}

}  // namespace

// The limit is relative to the largest pole of the whole variant, not just of one output. Poles
// within rounding of the imaginary axis do not count as decaying.
bool Decays(TRoot pole, const TVariantRoots& roots) {
  return pole.real() < -kRounding * LargestPole(roots);
}

double AutomaticTimeEnd(const TCircuitModel& results) {
  double end = 0;
  bool integrator = false;
  for (int v = 0; v < results.VarCount + 1; ++v) {
    const TVariantRoots& roots = results.Roots[static_cast<std::size_t>(v)];
    if (!roots.Valid) continue;
    for (const TOutputRoots& out : roots.Outputs) {
      for (const TRoot& p : out.Poles) {
        const double span = PoleSpan(p, roots);
        integrator = integrator || span == 0;
        end = std::max(end, span);
      }
    }
  }
  // A pole at 0 gives no span of its own, and without poles there is none at all; one period of
  // the lowest frequency is then the least shown, such as 0.1 s for a scale from 10 Hz.
  if (integrator || end == 0) end = std::max(end, 1 / LowestFrequency(results.ScFreq));
  return end;
}

TTimeRange ResultsTimeRange(const TCircuitModel& results) {
  const TScale& time = results.TimeDomain.Time;
  if (!time.Auto) return {time.SBeg, time.SEnd};
  return {0, AutomaticTimeEnd(results)};
}

TTimeResponse ComputeTimeResponse(const TCircuitModel& results, TTimeSignal signal,
                                  TTimeRange range) {
  TTimeResponse response;
  response.Signal = signal;
  for (int i = 0; i < kTimePoints; ++i) {
    response.Times.push_back(range.Start + (range.End - range.Start) * i / kNPkt);
  }
  response.Curves = ForEachCurve<TTimeCurve>(
      results, [&](const TVariantRoots& roots, TTimeCurve& curve) {
        // Writes to its own curve only, since curves may be computed on several threads.
        ComputeCurve(roots, signal, range, curve);
      });
  return response;
}

std::unique_ptr<TTimeResponse> CalculateTimeResponse(const TCircuitState& circuit,
                                                     TMessageSink& sink) {
  auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  // Copies just the circuit's part of the model; CalculateRoots adds the roots, which
  // ResultsTimeRange needs for an automatic range.
  static_cast<TCircuitState&>(*model) = circuit;
  if (!CalculateRoots(*model, sink)) return nullptr;
  return std::make_unique<TTimeResponse>(
      ComputeTimeResponse(*model, circuit.TimeDomain.Signal, ResultsTimeRange(*model)));
}

std::string TimeCurveNote(const TTimeCurve& curve) {
  switch (curve.State) {
    case TTimeCurveState::Regular: return "";
    case TTimeCurveState::Dirac: {
      char weight[32];
      std::snprintf(weight, sizeof weight, "%.6g", curve.Dirac);
      return msg::Format(msg::kTimeDirac, weight);
    }
    case TTimeCurveState::NotProper: return msg::kTimeNotProper;
    case TTimeCurveState::Overflow: return msg::kTimeOverflow;
    case TTimeCurveState::NotComputed: return msg::kTimeNotComputed;
  }
  return "";
}
