#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench/bench_fixture.h"
#include "core/analysis/noise.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"

// The noise of the worst case (25 nodes, 50 parts, 21 variants, 4 outputs) with input noise on
// its OPs: the densities at 501 points, the sources' shares and the integrals over the range,
// from results calculated once. Compare with Calculation/WorstCase (engine_bench.cpp).

namespace {

void NoiseOfWorstCase(benchmark::State& state) {
  const auto model = LoadFixture("worst.nwd");
  for (int i = 1; i <= model->PartCount; ++i) {
    TPart& part = model->Parts[i];
    if (part.Typ != TPartType::ptOP) continue;
    part.NoiseVoltage = 10E-9;
    part.NoiseCurrent = 1E-12;
  }
  TQuietSink sink;
  if (!Calculate(*model, sink)) throw std::runtime_error("worst.nwd not computed");
  for (auto _ : state) {
    const auto noise = CalculateNoise(*model, sink);
    benchmark::DoNotOptimize(noise.get());
  }
}

}  // namespace

BENCHMARK(NoiseOfWorstCase)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
