#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/base/message_sink.h"
#include "core/engine/network.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"
#include "core/model/circuit_check.h"
#include "core/model/circuit_model.h"
#include "tests/core/random_circuit.h"

// The test fixtures the benchmarks measure on.
inline std::string FixturePath(const char* name) {
  return std::string(TARVOLIN_FIXTURES) + "/" + name;
}

// The fixture loaded, on the heap (a model holds over a megabyte of results).
inline std::unique_ptr<TCircuitModel> LoadFixture(const char* name) {
  auto model = std::make_unique<TCircuitModel>();
  if (LoadCircuit(FixturePath(name), *model) != TLoadResult::Loaded) {
    throw std::runtime_error(std::string("fixture missing: ") + name);
  }
  return model;
}

// A random circuit of `parts` parts (5 to 50) with a part stepped through 20 alternative values,
// 21 variants in all; the same circuit on every run. It is computed once, so that a benchmark
// never times a circuit the program refuses.
inline std::unique_ptr<TCircuitModel> RandomFixture(int parts) {
  constexpr uint64_t kSeed = 20250101;
  auto model = TRandomCircuit(kSeed).OfSize(parts, kMaxVarValues);
  TQuietSink sink;
  if (!MeetsNodeRules(*model) || CheckCircuit(*model) || !Calculate(*model, sink)) {
    throw std::runtime_error("random circuit not computed: " + std::to_string(parts) + " parts");
  }
  return model;
}
