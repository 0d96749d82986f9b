#include "core/analysis/step_values.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/analysis/coincident_poles.h"
#include "core/analysis/root_search.h"
#include "core/analysis/state_realization.h"
#include "core/analysis/time_response.h"
#include "core/base/messages.h"
#include "core/engine/pole_zero.h"

namespace {

// The search reaches this many time constants of the slowest pole, on a grid of at least
// kMinIntervals steps and kPointsPerPeriod per period of every ringing that lasts, so that the
// response is monotonic between neighbouring points but where the grid shows an extremum.
constexpr double kHorizon = 20;
constexpr int kMinIntervals = 2000;
constexpr double kPointsPerPeriod = 16;
constexpr int kMaxIntervals = 200000;
constexpr double kTimeTolerance = 1E-12;
constexpr double kFinalZero = 1E-9;

const char* const kKeys[kStepQuantityCount] = {"step_final",   "step_overshoot_pct",
                                               "step_rise_s",  "step_delay_s",
                                               "step_settle2_s", "step_settle1_s"};

// The step response divided by its final value (g, rising to 1) and its derivative (h), on the
// grid and at any time.
class TNormalisedStep {
 public:
  TNormalisedStep(const TStateRealization& system, double final, double horizon, int intervals)
      : system_(system), final_(final), dt_(horizon / intervals), ca_(system.C * system.A) {
    const TTransition t = Transition(system, dt_);
    Eigen::VectorXd x = Eigen::VectorXd::Zero(system.B.size());
    Eigen::VectorXd next(x.size());
    for (int i = 0; i <= intervals; ++i) {
      g_.push_back((system.C.dot(x) + system.D) / final);
      h_.push_back((ca_.dot(x) + system.C.dot(system.B)) / final);
      next.noalias() = t.Phi * x;
      x = next + t.Gamma;
    }
  }

  int Last() const { return static_cast<int>(g_.size()) - 1; }
  double T(int i) const { return dt_ * i; }
  double G(int i) const { return g_[static_cast<std::size_t>(i)]; }
  double H(int i) const { return h_[static_cast<std::size_t>(i)]; }

  // g and h at any time, from the exact state there.
  std::pair<double, double> At(double t) const {
    if (t == 0) return {G(0), H(0)};
    const TTransition e = Transition(system_, t);
    return {(system_.C.dot(e.Gamma) + system_.D) / final_,
            system_.C.dot(e.Phi * system_.B) / final_};
  }

  double MaxSize() const {
    double size = 0;
    for (double v : g_) size = std::max(size, std::fabs(v));
    return size;
  }

 private:
  const TStateRealization& system_;
  double final_, dt_;
  Eigen::RowVectorXd ca_;
  std::vector<double> g_, h_;
};

// The time in [a, b] where f changes sign; the end with the smaller |f| where rounding leaves
// no sign change.
double FindZero(double a, double b, const std::function<double(double)>& f) {
  const double fa = f(a), fb = f(b);
  if (fa == 0 || fb == 0 || (fa > 0) == (fb > 0)) return std::fabs(fa) <= std::fabs(fb) ? a : b;
  TZeroSearch search(a, fa, b, fb, kTimeTolerance * b);
  while (!search.Done()) search.Feed(f(search.Trial()));
  return search.Root();
}

class TStepMeasure {
 public:
  explicit TStepMeasure(const TNormalisedStep& step) : step_(step) {}

  // The first time g reaches the level.
  std::optional<double> Reach(double level) const {
    for (int i = 0; i <= step_.Last(); ++i) {
      if (step_.G(i) < level) continue;
      if (i == 0) return 0.0;
      return FindZero(step_.T(i - 1), step_.T(i), [&](double t) { return G(t) - level; });
    }
    return std::nullopt;
  }

  // The largest value of g, in % beyond 1.
  double Overshoot() const {
    int m = 0;
    for (int i = 1; i <= step_.Last(); ++i) {
      if (step_.G(i) > step_.G(m)) m = i;
    }
    double peak = step_.G(m);
    if (m > 0 && m < step_.Last()) {
      const int from = step_.H(m) > 0 ? m : m - 1;
      if (step_.H(from) > 0 && step_.H(from + 1) < 0) peak = G(Extremum(from));
    }
    return std::max(0.0, peak - 1) * 100;
  }

  // The time after which g stays within 1 ± band; none when it leaves the band within the
  // horizon's last interval.
  std::optional<double> Settle(double band) const {
    int i = step_.Last();
    while (i >= 0 && std::fabs(step_.G(i) - 1) <= band) --i;
    if (i < 0) return 0.0;
    if (i == step_.Last()) return std::nullopt;
    // An extremum between points after i may still leave the band: the last one that does.
    for (int j = step_.Last() - 1; j > i; --j) {
      if (!Turns(j) || std::max(Deviation(j), Deviation(j + 1)) <= band / 2) continue;
      const double t = Extremum(j);
      if (std::fabs(G(t) - 1) > band) return Exit(t, step_.T(j + 1), band);
    }
    if (Turns(i)) {
      const double t = Extremum(i);
      return std::fabs(G(t) - 1) > band ? Exit(t, step_.T(i + 1), band)
                                        : Exit(step_.T(i), t, band);
    }
    return Exit(step_.T(i), step_.T(i + 1), band);
  }

 private:
  double G(double t) const { return step_.At(t).first; }
  double Deviation(int i) const { return std::fabs(step_.G(i) - 1); }
  bool Turns(int i) const { return (step_.H(i) > 0) != (step_.H(i + 1) > 0); }

  // The extremum of g between points i and i + 1, where h changes sign.
  double Extremum(int i) const {
    return FindZero(step_.T(i), step_.T(i + 1), [&](double t) { return step_.At(t).second; });
  }

  // Where g enters the band for good between a (outside) and b (inside).
  double Exit(double a, double b, double band) const {
    return FindZero(a, b, [&](double t) { return std::fabs(G(t) - 1) - band; });
  }

  const TNormalisedStep& step_;
};

// The grid's size: the horizon in steps of at most 1/kPointsPerPeriod of any ringing that lasts.
int Intervals(const std::vector<TRoot>& poles, double horizon) {
  double intervals = kMinIntervals;
  for (const TRoot& p : poles) {
    const double lasts = std::min(horizon, kHorizon / std::fabs(p.real()));
    intervals =
        std::max(intervals, kPointsPerPeriod * lasts * std::fabs(p.imag()) / (2 * std::numbers::pi));
  }
  return static_cast<int>(std::min<double>(std::ceil(intervals), kMaxIntervals));
}

void MeasureCurve(const TVariantRoots& roots, TStepValues& values) {
  if (!roots.Valid) {
    values.Limit = TStepLimit::NoResponse;
    return;
  }
  const TOutputRoots& out = roots.Outputs[static_cast<std::size_t>(values.Output - 1)];
  const auto system = RealizeTransferFunction(out);
  if (!system) {
    values.Limit = TStepLimit::NoResponse;
    return;
  }
  double slowest = std::numeric_limits<double>::infinity();
  for (const TRoot& p : out.Poles) {
    if (!Decays(p, roots)) {
      values.Limit = TStepLimit::NoFinalValue;
      return;
    }
    slowest = std::min(slowest, -p.real());
  }
  const double final = PoleZeroResponse(out, 0).real();
  auto& v = values.Values;
  v[static_cast<int>(TStepQuantity::Final)] = final;
  if (final == 0) {
    values.Limit = TStepLimit::FinalZero;
    return;
  }
  // Without poles the response is the final value from 0 on; a unit span serves the search.
  const double horizon = out.Poles.empty() ? 1 : kHorizon / slowest;
  const TNormalisedStep step(*system, final, horizon, Intervals(out.Poles, horizon));
  if (!std::isfinite(step.MaxSize()) || 1 <= kFinalZero * step.MaxSize()) {
    values.Limit = TStepLimit::FinalZero;
    return;
  }
  const TStepMeasure measure(step);
  v[static_cast<int>(TStepQuantity::Overshoot)] = measure.Overshoot();
  const auto t10 = measure.Reach(0.1), t90 = measure.Reach(0.9);
  if (t10 && t90) v[static_cast<int>(TStepQuantity::Rise)] = *t90 - *t10;
  v[static_cast<int>(TStepQuantity::Delay)] = measure.Reach(0.5);
  v[static_cast<int>(TStepQuantity::Settle2)] = measure.Settle(0.02);
  v[static_cast<int>(TStepQuantity::Settle1)] = measure.Settle(0.01);
}

}  // namespace

const char* StepQuantityKey(TStepQuantity q) { return kKeys[static_cast<int>(q)]; }

std::vector<TStepValues> MeasureStepResponses(const TCircuitModel& results) {
  return ForEachCurve<TStepValues>(results, MeasureCurve);
}

std::string StepLimitNote(TStepLimit limit) {
  switch (limit) {
    case TStepLimit::NoFinalValue: return msg::kStepNoFinal;
    case TStepLimit::FinalZero: return msg::kStepFinalZero;
    case TStepLimit::None:
    case TStepLimit::NoResponse: return "";
  }
  return "";
}
