#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_fixture.h"
#include "core/analysis/tolerance_band.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"

// The tolerance band: 500 circuits drawn within their tolerances, each computed over 501 points
// on all cores, then the worst case; for the Sallen-Key low-pass and the first variant of the
// worst case (25 nodes, 50 parts).

namespace {

void ToleranceBand(benchmark::State& state, const char* fixture) {
  const auto model = LoadFixture(fixture);
  TQuietSink sink;
  Calculate(*model, sink);
  const auto band = std::make_unique<TToleranceBand>();
  TBandRequest request;
  request.Samples = 500;
  for (auto _ : state) {
    bool ok = ComputeToleranceBand(*model, request, *band);
    benchmark::DoNotOptimize(ok);
  }
}

// Other programs share the two cores: the medians of several runs are the figures to compare.
BENCHMARK_CAPTURE(ToleranceBand, SallenKey, "sallen_key.nwd")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ToleranceBand, WorstCase, "worst.nwd")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
