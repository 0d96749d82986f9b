#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/circuit_file.h"
#include "core/circuit_model.h"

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
