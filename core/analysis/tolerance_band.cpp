/*
 * Recomputes the circuit for many random samples and keeps, for each output and frequency, the
 * smallest and largest amplitude and phase. ComputeToleranceBand readies the result and lets
 * several threads call Work on one shared TSampleRunner. A thread claims chunks of sample numbers
 * from an atomic counter, widens a band of its own with them, and merges that into the result
 * under the mutex. The curves of the linear worst case are added after the sampling, from the
 * nominal model.
 */
#include "core/analysis/tolerance_band.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "core/analysis/worst_case.h"
#include "core/base/float_error.h"
#include "core/base/thread_team.h"
#include "core/engine/network.h"
#include "core/engine/network_solver.h"
#include "core/engine/sweep.h"

namespace {

// Samples taken from the shared counter at a time.
constexpr int kChunk = 8;

// Minima start at +∞ and maxima at −∞, so the first sample replaces both without a special case.
void StartBand(const TCircuitModel& model, TToleranceBand& band) {
  band.NPkt = model.NPkt;
  band.Outputs = model.ONodeCount;
  for (int o = 1; o <= model.ONodeCount; ++o) {
    TOutputBand& out = band.Out[o - 1];
    for (int k = 0; k <= model.NPkt; ++k) {
      out.AmplMin[k] = out.PhaseMin[k] = HUGE_VAL;
      out.AmplMax[k] = out.PhaseMax[k] = -HUGE_VAL;
    }
  }
}

void Widen(TFreqArr& low, TFreqArr& high, const TFreqArr& data, int npkt, double shift) {
  for (int k = 0; k <= npkt; ++k) {
    const double x = shift == 0 ? data[k] : data[k] + shift;  // keeps a −0 as it is
    low[k] = std::min(low[k], x);
    high[k] = std::max(high[k], x);
  }
}

// A thread that computed no sample has nothing to add (its extremes are still ±∞ the wrong way).
void Merge(const TToleranceBand& part, TToleranceBand& band) {
  if (part.Used == 0) return;
  for (int o = 0; o < band.Outputs; ++o) {
    const TOutputBand& from = part.Out[o];
    TOutputBand& to = band.Out[o];
    // Widen takes one curve at a time, so the part's lower and upper extremes pass through as two
    // curves. No shift is needed: Sample has already aligned the phases.
    Widen(to.AmplMin, to.AmplMax, from.AmplMin, band.NPkt, 0);
    Widen(to.AmplMin, to.AmplMax, from.AmplMax, band.NPkt, 0);
    Widen(to.PhaseMin, to.PhaseMax, from.PhaseMin, band.NPkt, 0);
    Widen(to.PhaseMin, to.PhaseMax, from.PhaseMax, band.NPkt, 0);
  }
  band.Used += part.Used;
}

// Computes samples on one thread into a band of its own, merged into the result at the end.
// Min and max do not depend on the order, so neither does the result.
class TSampleRunner {
 public:
  TSampleRunner(const TCircuitModel& model, const TBandRequest& request, TToleranceBand& band)
      : model_(model), request_(request), band_(band) {
    n_ = BuildNodeMap(model, map_);
  }

  void Work() {
    const auto scratch = std::make_unique<TCircuitModel>();
    // Copies the circuit and the frequency grid, so that the sweeps write their curves here and
    // the shared model stays read-only.
    static_cast<TCircuitState&>(*scratch) = model_;
    scratch->NPkt = model_.NPkt;
    scratch->Freq = model_.Freq;
    const auto own = std::make_unique<TToleranceBand>();
    StartBand(model_, *own);
    const auto net = std::make_unique<TNetwork>();
    TNetworkSolver solver;
    // fetch_add returns the count before the addition, so no two threads get the same chunk. With
    // 20 samples the chunks start at 0, 8 and 16, the last one ends at 20, and a claim of 24 ends
    // the loop. Cancelling takes effect between chunks.
    for (int first = next_.fetch_add(kChunk); first < request_.Samples && !Cancelled();
         first = next_.fetch_add(kChunk)) {
      const int end = std::min(first + kChunk, request_.Samples);
      for (int k = first; k < end; ++k) Sample(k, *scratch, *net, solver, *own);
    }
    const std::lock_guard lock(mutex_);
    Merge(*own, band_);
  }

  bool Cancelled() const {
    return request_.Cancel != nullptr && request_.Cancel->load(std::memory_order_relaxed);
  }

 private:
  void Sample(int k, TCircuitModel& scratch, TNetwork& net, TNetworkSolver& solver,
              TToleranceBand& own) {
    // Values are drawn from the nominal circuit each time, so nothing of the previous sample
    // remains in the scratch parts.
    DrawSample(model_, request_.Seed, static_cast<uint64_t>(k), scratch.Parts);
    try {
      SetUpNetwork(scratch, map_, n_, 1, net);
      // A sample without a solution, or with a floating-point fault, is dropped before it touches
      // the band or the count in Used.
      if (!SweepVariant(scratch, 1, map_, n_, net, solver)) return;
    } catch (const EFloatError&) {
      return;
    }
    if (request_.Measure) Measure(k, scratch);
    for (int o = 1; o <= model_.ONodeCount; ++o) {
      const int curve = CurveIndex(1, o);
      const TFreqArr& phase = scratch.Phase[curve].Data;
      // Moves the whole phase curve by full turns, chosen at the first frequency: nominal 170° and
      // sample −185° give round(355 / 360) = 1, so the sample starts at 175°.
      const double shift =
          360 * std::round((model_.Phase[curve].Data[0] - phase[0]) / 360);
      TOutputBand& out = own.Out[o - 1];
      Widen(out.AmplMin, out.AmplMax, scratch.Ampl[curve].Data, model_.NPkt, 0);
      Widen(out.PhaseMin, out.PhaseMax, phase, model_.NPkt, shift);
    }
    ++own.Used;
  }

  // Each sample has its own places in the result, so threads write side by side.
  void Measure(int k, const TCircuitModel& scratch) {
    const std::vector<TCurveCharacteristics> values = MeasureCharacteristics(scratch);
    // Sample k starts at k times the number of outputs: with 3 outputs, sample 2 fills the places
    // from 6 on.
    std::copy(values.begin(), values.end(),
              band_.SampleValues.begin() + static_cast<std::ptrdiff_t>(k) * model_.ONodeCount);
  }

  const TCircuitModel& model_;
  const TBandRequest& request_;
  TToleranceBand& band_;
  TNodeMap map_;
  int n_ = 0;
  std::atomic<int> next_{0};
  std::mutex mutex_;
};

}  // namespace

bool ComputeToleranceBand(const TCircuitModel& model, const TBandRequest& request,
                          TToleranceBand& band) {
  band = TToleranceBand{};
  band.Samples = request.Samples;
  StartBand(model, band);
  if (request.Measure) {
    // Sized before the threads start, as they write into it without a lock and a later resize
    // could move the elements.
    band.SampleValues.resize(static_cast<std::size_t>(request.Samples * model.ONodeCount));
  }
  TSampleRunner runner(model, request, band);
  // The number of chunks, rounded up: 500 samples make 63.
  const int tasks = (request.Samples + kChunk - 1) / kChunk;
  const auto work = [&runner] { runner.Work(); };
  if (request.Threads > 0) RunOnThreads(request.Threads, tasks, work);
  else RunOnCores(tasks, work);
  if (runner.Cancelled()) return false;
  band.WorstCase = WorstCaseBand(model, band);
  return true;
}
