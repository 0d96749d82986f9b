#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_fixture.h"
#include "core/analysis/characteristics.h"
#include "core/base/message_sink.h"
#include "core/engine/network_solver.h"
#include "core/engine/pole_zero.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"
#include "core/io/csv_export.h"
#include "tests/core/plain_reference.h"

// The calculation alone, for the typical circuit (an RC low-pass, one variant), the worst case
// (25 nodes, 50 parts, 21 variants, 501 points: 10521 solves of 48 unknowns) and random circuits
// of 5 to 50 parts with 21 variants, to show how the time grows with the circuit.

namespace {

void TimeCalculation(benchmark::State& state, TCircuitModel& model) {
  TQuietSink sink;
  for (auto _ : state) {
    bool ok = Calculate(model, sink);
    benchmark::DoNotOptimize(ok);
  }
}

void Calculation(benchmark::State& state, const char* fixture) {
  TimeCalculation(state, *LoadFixture(fixture));
}

void Calculation(benchmark::State& state, int parts) {
  TimeCalculation(state, *RandomFixture(parts));
}

// One variant of the worst case on one core: 501 solves of 48 unknowns.
void OneVariant(benchmark::State& state) {
  const auto model = LoadFixture("worst.nwd");
  TNodeMap map;
  const int n = BuildNodeMap(*model, map);
  TNetwork net;
  SetUpNetwork(*model, map, n, 1, net);
  FrequencyPoints(model->ScFreq, model->NPkt, model->Freq);
  TNetworkSolver solver;
  for (auto _ : state) {
    bool ok = SweepVariant(*model, 1, map, n, net, solver);
    benchmark::DoNotOptimize(ok);
  }
}

// The CSV text of the worst case's results (42084 rows), written to /dev/null.
void CsvExport(benchmark::State& state) {
  const auto model = LoadFixture("worst.nwd");
  TQuietSink sink;
  Calculate(*model, sink);
  std::FILE* out = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    bool ok = WriteResultsCsv(*model, out);
    benchmark::DoNotOptimize(ok);
  }
  std::fclose(out);
}

// The characteristic values of every output and variant of the worst case (84 curves).
void Characteristics(benchmark::State& state) {
  const auto model = LoadFixture("worst.nwd");
  TQuietSink sink;
  Calculate(*model, sink);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureCharacteristics(*model));
}

// The poles, zeros and gains of every variant of the worst case (21 variants, 4 outputs each), one
// variant after the other on one core.
void PolesAndZeros(benchmark::State& state) {
  const auto model = LoadFixture("worst.nwd");
  for (auto _ : state) {
    for (int v = 1; v <= model->NewVarCount + 1; ++v) {
      benchmark::DoNotOptimize(AnalyseVariant(*model, v));
    }
  }
}

// Reading the worst-case circuit file.
void LoadWorstCase(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadFixture("worst.nwd"));
}

// The plain algorithm on one core, for comparison.
void PlainCalculation(benchmark::State& state, const char* fixture) {
  const auto model = LoadFixture(fixture);
  for (auto _ : state) {
    const plain::Sweep sweep = plain::Run(*model, model->NewVarCount);
    benchmark::DoNotOptimize(sweep.real.data());
  }
}

// Other programs share the two cores: the medians of several runs are the figures to compare.
void Medians(benchmark::internal::Benchmark* family) {
  family->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(Calculation, Typical, "tiefpass.nwd")->Apply(Medians);
BENCHMARK_CAPTURE(Calculation, WorstCase, "worst.nwd")->Apply(Medians);
BENCHMARK_CAPTURE(Calculation, Random5, 5)->Apply(Medians);
BENCHMARK_CAPTURE(Calculation, Random10, 10)->Apply(Medians);
BENCHMARK_CAPTURE(Calculation, Random25, 25)->Apply(Medians);
BENCHMARK_CAPTURE(Calculation, Random50, 50)->Apply(Medians);
BENCHMARK(OneVariant)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond);
BENCHMARK(Characteristics)->Apply(Medians);
BENCHMARK(PolesAndZeros)->Apply(Medians);
BENCHMARK(LoadWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainCalculation, WorstCase, "worst.nwd")->Unit(benchmark::kMillisecond);

}  // namespace
