#include <benchmark/benchmark.h>

#include "bench/bench_fixture.h"
#include "core/analysis/step_values.h"
#include "core/analysis/time_response.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"

// The time domain of the worst case (21 variants, 4 outputs, 26 poles each), from its calculated
// results: the step response at 501 points of every curve, as the page draws it, and the step
// values of every curve, as --measure writes them.

namespace {

std::unique_ptr<TCircuitModel> CalculatedWorstCase() {
  auto model = LoadFixture("worst.nwd");
  TQuietSink sink;
  if (!Calculate(*model, sink)) throw std::runtime_error("worst case not computed");
  return model;
}

void StepResponse(benchmark::State& state) {
  const auto model = CalculatedWorstCase();
  const TTimeRange range = ResultsTimeRange(*model);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeTimeResponse(*model, TTimeSignal::Step, range));
  }
}

void StepValues(benchmark::State& state) {
  const auto model = CalculatedWorstCase();
  for (auto _ : state) benchmark::DoNotOptimize(MeasureStepResponses(*model));
}

// Other programs share the two cores: the medians of several runs are the figures to compare.
BENCHMARK(StepResponse)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(StepValues)->Unit(benchmark::kMillisecond);

}  // namespace
