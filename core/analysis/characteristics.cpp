#include "core/analysis/characteristics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <exception>
#include <mutex>
#include <utility>
#include <variant>

#include "core/analysis/root_search.h"
#include "core/base/float_error.h"
#include "core/base/thread_team.h"
#include "core/engine/results.h"
#include "core/engine/transfer_function.h"

namespace {

constexpr int kLanes = TTransferFunction::kBatch;
constexpr double kZeroTolerance = 2E-13;   // relative in frequency, within the 1E-12 promised
// Relative in frequency. Near a maximum the gain changes with the square of the distance, so a
// sharp peak needs this much for its gain to be exact to 1E-12; on a flat top the rounding of the
// values already hides the maximum over about √ε ≈ 1.5E-8 divided by the peak's Q.
constexpr double kPeakTolerance = 1E-9;
// A crossing search that ends with a value still this share of those at its bracket's ends met a
// jump of the curve, not a crossing.
constexpr double kJumpShare = 1E-4;
// Relative: how far the computed gain may lie off the true one by the rounding of H.
constexpr double kGainRounding = 1E-14;
constexpr double kDegreesPerRadian = 57.295779513082321;
constexpr double kPhase180 = -180;
constexpr double kHalfTurn = 180;  // the phase margin is counted from −180°

// The search variable: ln f on logarithmic sweeps, f on linear ones.
class TAxis {
 public:
  explicit TAxis(const TCircuitModel& model) : log_(model.ScFreq.Mode != TScaleMode::scLin) {}
  double X(double f) const { return log_ ? std::log(f) : f; }
  double F(double x) const { return log_ ? std::exp(x) : x; }
  // The absolute tolerance in x for a relative one in frequency near f.
  double Tolerance(double relative, double f) const {
    return log_ ? relative : relative * std::fabs(f);
  }

 private:
  bool log_;
};

// One point of an output's curve: frequency, gain and continuous phase.
struct TSample {
  double f, gain, phase;
};

// What a search looks for: the gain reaching a level, the phase reaching −180°, the largest gain.
enum class TGoal { Level, Phase180, Peak };

// The function whose zero (Level, Phase180) or minimum (Peak) is searched.
double Value(TGoal goal, double level, const TSample& s) {
  switch (goal) {
    case TGoal::Level: return s.gain - level;
    case TGoal::Phase180: return s.phase - kPhase180;
    case TGoal::Peak: break;
  }
  return -s.gain;
}

struct TJob {
  TGoal goal;
  TQuantity quantity;
  int output;
  double level;   // Level: the gain looked for
  int ref;        // a sweep point at the bracket: the phase is continued from it
  double spread;  // the larger |value| at the bracket's ends
  std::variant<TZeroSearch, TMinimumSearch> search;
  std::vector<std::pair<double, TSample>> seen;  // every point the search knows, by x
  bool open = true;  // still searching
};

bool Done(const TJob& job) {
  return std::visit([](const auto& s) { return s.Done(); }, job.search);
}

// The characteristic values of every output of one variant. The sweep points are counted by j
// from the lowest frequency, whichever way the sweep ran.
class TVariantMeasure {
 public:
  TVariantMeasure(const TCircuitModel& model, int variant, TCurveCharacteristics* rows)
      : m_(model),
        variant_(variant),
        rows_(rows),
        axis_(model),
        descending_(model.Freq[0] > model.Freq[model.NPkt]),
        h_(model, variant) {}

  void Run() {
    for (int o = 1; o <= m_.ONodeCount; ++o) StartCurve(o);
    RunJobs();
  }

 private:
  int K(int j) const { return descending_ ? m_.NPkt - j : j; }
  int Curve(int o) const { return CurveIndex(variant_, o); }
  double Freq(int j) const { return m_.Freq[K(j)]; }
  double Gain(int o, int j) const { return m_.Ampl[Curve(o)].Data[K(j)]; }
  double Phase(int o, int j) const { return m_.Phase[Curve(o)].Data[K(j)]; }
  TSample Sample(int o, int j) const { return {Freq(j), Gain(o, j), Phase(o, j)}; }
  TCurveCharacteristics& Row(int o) { return rows_[o - 1]; }

  void StartCurve(int o) {
    TCurveCharacteristics& row = Row(o);
    row.Variant = variant_;
    row.Output = o;
    row.Node = m_.OutNodes[o];
    row[TQuantity::GainLow] = {true, Freq(0), Gain(o, 0)};
    int top = 0;
    for (int j = 1; j <= m_.NPkt; ++j) {
      if (Gain(o, j) > Gain(o, top)) top = j;
    }
    top_[o - 1] = top;
    StartCrossing(o, TGoal::Phase180, TQuantity::FPhase180, 0, 0, 1);
    if (top == 0 || top == m_.NPkt) {
      Conclude(o, TQuantity::GainMax, Sample(o, top));
    } else {
      StartPeak(o, top);
    }
  }

  // From the maximum outwards. A peak narrower than the sweep's step may fall to half power
  // before the next sweep point: then that point and the peak itself bracket the crossing.
  void StartHalfPower(int o) {
    const TMeasured& max = Row(o)[TQuantity::GainMax];
    if (!max.Found || !(max.Value > 0)) return;
    const double level = max.Value / std::sqrt(2.0);
    const int top = top_[o - 1];
    const TSample& peak = peak_[o - 1];
    const int below = Freq(top) > peak.f ? top - 1 : top;
    const int above = Freq(top) < peak.f ? top + 1 : top;
    if (Gain(o, below) < level) {
      StartZero(o, TGoal::Level, TQuantity::F3dbLow, level, Sample(o, below), peak, below);
    } else {
      StartCrossing(o, TGoal::Level, TQuantity::F3dbLow, level, below, -1);
    }
    if (Gain(o, above) < level) {
      StartZero(o, TGoal::Level, TQuantity::F3dbHigh, level, peak, Sample(o, above), above);
    } else {
      StartCrossing(o, TGoal::Level, TQuantity::F3dbHigh, level, above, 1);
    }
  }

  // Between the sweep points beside the largest sampled gain, from the three points.
  void StartPeak(int o, int top) {
    const double x = axis_.X(Freq(top));
    const double a = axis_.X(Freq(top - 1));
    const double b = axis_.X(Freq(top + 1));
    Add({TGoal::Peak, TQuantity::GainMax, o, 0, top, 0,
         TMinimumSearch(a, -Gain(o, top - 1), x, -Gain(o, top), b, -Gain(o, top + 1),
                        axis_.Tolerance(kPeakTolerance, Freq(top))),
         {{x, Sample(o, top)}}});
  }

  // Unity gain once the maximum is known: a peak narrower than the sweep's step may rise above
  // 1 between two sweep points that both lie below it. A peak that only touches 1 within the
  // rounding of H crosses nothing.
  void StartUnity(int o, const TSample* peak) {
    const bool above = peak != nullptr && peak->gain > 1 + kGainRounding;
    StartCrossing(o, TGoal::Level, TQuantity::FUnity, 1, 0, 1, above ? peak : nullptr);
  }

  // The first sweep point from j = from on in the direction step (+1 up, −1 down) where the
  // value is 0, or the first pair of points where it changes its sign. A peak between two sweep
  // points counts as a point of its own.
  void StartCrossing(int o, TGoal goal, TQuantity q, double level, int from, int step,
                     const TSample* peak = nullptr) {
    for (int j = from; j >= 0 && j <= m_.NPkt; j += step) {
      TSample here = Sample(o, j);
      if (Value(goal, level, here) == 0) {
        Conclude(o, q, here);
        return;
      }
      const int next = j + step;
      if (next < 0 || next > m_.NPkt) return;
      const TSample there = Sample(o, next);
      if (peak != nullptr && (peak->f - here.f) * (peak->f - there.f) < 0) {
        if (Bracket(o, goal, q, level, here, *peak, j)) return;
        here = *peak;
      }
      if (Bracket(o, goal, q, level, here, there, next)) return;
    }
  }

  // Starts the search between a and b when the value changes its sign there; the phase is
  // continued from the sweep point ref, one of the two.
  bool Bracket(int o, TGoal goal, TQuantity q, double level, const TSample& a, const TSample& b,
               int ref) {
    const double va = Value(goal, level, a);
    const double vb = Value(goal, level, b);
    if (!((va < 0 && vb > 0) || (va > 0 && vb < 0))) return false;
    if (a.f < b.f) {
      StartZero(o, goal, q, level, a, b, ref);
    } else {
      StartZero(o, goal, q, level, b, a, ref);
    }
    return true;
  }

  // ref: the sweep point the phase is continued from.
  void StartZero(int o, TGoal goal, TQuantity q, double level, const TSample& lo,
                 const TSample& hi, int ref) {
    const double xLo = axis_.X(lo.f);
    const double xHi = axis_.X(hi.f);
    const double vLo = Value(goal, level, lo);
    const double vHi = Value(goal, level, hi);
    const double tol = axis_.Tolerance(kZeroTolerance, std::min(lo.f, hi.f));
    Add({goal, q, o, level, ref, std::max(std::fabs(vLo), std::fabs(vHi)),
         TZeroSearch(xLo, vLo, xHi, vHi, tol), {{xLo, lo}, {xHi, hi}}});
  }

  void Add(TJob job) {
    if (Done(job)) {
      Conclude(job);
    } else {
      jobs_.push_back(std::move(job));
    }
  }

  // The open searches take turns at the lanes of the solver, so that each pass is full while
  // there are enough of them; fewer share out the lanes, each taking further points inside its
  // bracket. A search that ends may start others (the half-power edges after the maximum).
  void RunJobs() {
    std::size_t cursor = 0;
    for (;;) {
      std::size_t picked[kLanes];
      int count = 0;
      for (std::size_t i = 0; i < jobs_.size() && count < kLanes; ++i) {
        const std::size_t at = (cursor + i) % jobs_.size();
        if (jobs_[at].open) picked[count++] = at;
      }
      if (count == 0) break;
      cursor = picked[count - 1] + 1;
      int first[kLanes + 1];  // the lanes of picked job p: first[p] .. first[p + 1] − 1
      double x[kLanes], f[kLanes];
      for (int p = 0; p <= count; ++p) first[p] = p * kLanes / count;
      for (int p = 0; p < count; ++p) {
        std::visit([&](const auto& s) { s.Trials(first[p + 1] - first[p], x + first[p]); },
                   jobs_[picked[p]].search);
      }
      for (int l = 0; l < kLanes; ++l) f[l] = axis_.F(x[l]);
      TResponse h[kLanes];
      bool solved[kLanes];
      h_.Evaluate(f, kLanes, h, solved);
      for (int p = 0; p < count; ++p) {
        TJob& job = jobs_[picked[p]];
        const int lanes = first[p + 1] - first[p];
        const int l = first[p];
        const bool fed = Feed(job, x + l, f + l, h + l, solved + l, lanes);
        job.open = fed && !Done(job);
        // Concluding or abandoning may add jobs and so move this one: nothing of it is used
        // afterwards.
        if (!fed) {
          Abandon(job);
        } else if (Done(job)) {
          Conclude(job);
        }
      }
    }
    jobs_.clear();
  }

  // The point at frequency f with its gain and the phase continued from the job's sweep point;
  // false when it cannot be formed.
  bool Sample(const TJob& job, double f, std::complex<double> h, TSample& s) const {
    s = {f, 0, 0};
    try {
      s.gain = Magnitude(h.real(), h.imag());
    } catch (const EFloatError&) {
      return false;
    }
    const int k = K(job.ref);
    const std::complex<double> ref(m_.Real[Curve(job.output)].Data[k],
                                   m_.Imag[Curve(job.output)].Data[k]);
    s.phase = Phase(job.output, job.ref) + std::arg(h * std::conj(ref)) * kDegreesPerRadian;
    return std::isfinite(s.phase);
  }

  // Hands a job the results of its lanes: the search's own trial point, then any further points.
  bool Feed(TJob& job, const double* x, const double* f, const TResponse* h, const bool* solved,
            int lanes) {
    TSearchPoints further;
    for (int l = 0; l < lanes; ++l) {
      TSample s;
      if (!solved[l] || !Sample(job, f[l], h[l][job.output - 1], s)) return false;
      job.seen.push_back({x[l], s});
      further.push_back({x[l], Value(job.goal, job.level, s)});
    }
    const double value = further.front().second;
    std::visit([value](auto& search) { search.Feed(value); }, job.search);
    if (lanes > 1 && !Done(job)) {
      std::visit([&further](auto& search) { search.Narrow(further); }, job.search);
    }
    return true;
  }

  void Conclude(const TJob& job) {
    double x;
    if (const auto* peak = std::get_if<TMinimumSearch>(&job.search)) {
      x = peak->Minimum();
    } else {
      const TZeroSearch& zero = std::get<TZeroSearch>(job.search);
      if (std::fabs(zero.Residual()) > kJumpShare * job.spread) return;
      x = zero.Root();
    }
    const auto at = std::find_if(job.seen.rbegin(), job.seen.rend(),
                                 [x](const auto& point) { return point.first == x; });
    if (at != job.seen.rend()) {
      Conclude(job.output, job.quantity, at->second);
    } else {
      Abandon(job);
    }
  }

  // A search that ends without its value leaves it absent; without the maximum, unity gain is
  // sought on the sweep points alone.
  void Abandon(const TJob& job) {
    if (job.goal == TGoal::Peak) StartUnity(job.output, nullptr);
  }

  void Conclude(int o, TQuantity q, TSample s) {
    TCurveCharacteristics& row = Row(o);
    row[q] = {true, s.f, s.gain};
    if (q == TQuantity::FUnity) row[TQuantity::PhaseMargin] = {true, 0, kHalfTurn + s.phase};
    if (q == TQuantity::FPhase180 && s.gain > 0) {
      row[TQuantity::GainMargin] = {true, 0, -20 * std::log10(s.gain)};
    }
    if (q == TQuantity::GainMax) {
      peak_[o - 1] = s;
      StartHalfPower(o);
      StartUnity(o, &peak_[o - 1]);
    }
  }

  const TCircuitModel& m_;
  const int variant_;
  TCurveCharacteristics* const rows_;
  const TAxis axis_;
  const bool descending_;
  TTransferFunction h_;
  std::array<int, kMaxOutputs> top_{};  // j of the largest sampled gain of each output
  std::array<TSample, kMaxOutputs> peak_{};  // the maximum of each output
  std::vector<TJob> jobs_;
};

}  // namespace

const char* QuantityKey(TQuantity q) {
  static const char* const kKeys[kQuantityCount] = {
      "gain_low", "gain_max",         "f_3db_low",   "f_3db_high",
      "f_unity",  "phase_margin_deg", "f_phase_180", "gain_margin_db"};
  return kKeys[static_cast<int>(q)];
}

std::vector<TCurveCharacteristics> MeasureCharacteristics(const TCircuitModel& model) {
  const int variants = model.VarCount + 1;
  const int outputs = model.ONodeCount;
  std::vector<TCurveCharacteristics> rows(static_cast<std::size_t>(variants * outputs));
  std::atomic<int> next{1};
  std::mutex lock;
  std::exception_ptr fault;
  const auto work = [&] {
    try {
      for (int v = next++; v <= variants; v = next++) {
        TVariantMeasure(model, v, &rows[static_cast<std::size_t>((v - 1) * outputs)]).Run();
      }
    } catch (...) {
      // Out of memory: the other threads finish, then the fault is raised here.
      const std::lock_guard<std::mutex> guard(lock);
      if (!fault) fault = std::current_exception();
    }
  };
  RunOnCores(variants, work);
  if (fault) std::rethrow_exception(fault);
  return rows;
}
