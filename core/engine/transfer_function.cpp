/*
 * Sets up one variant's equations in the constructor and solves them again for each frequency.
 * valid_ turns true only after the last set-up step, so every early return leaves an object whose
 * evaluations fail.
 */
#include "core/engine/transfer_function.h"

#include "core/base/float_error.h"
#include "core/engine/network.h"

TTransferFunction::TTransferFunction(const TCircuitModel& model, int variant)
    : net_(std::make_unique<TNetwork>()) {
  if (!MeetsNodeRules(model) || variant < 1 || variant > ComputedAlternatives(model) + 1) return;
  TNodeMap map;
  const int n = BuildNodeMap(model, map);
  outputs_ = model.ONodeCount;
  try {
    SetUpNetwork(model, map, n, variant, *net_);
  } catch (const EFloatError&) {
    return;
  }
  solver_.Prepare(model, map, n, *net_, variant);
  x_.resize(static_cast<std::size_t>(solver_.Size()));
  valid_ = true;
}

// Defined here, where TNetwork is complete, because unique_ptr cannot delete a type the header
// only forward-declares.
TTransferFunction::~TTransferFunction() = default;

// A zero result is stored as +0, as in the computed curves.
bool TTransferFunction::Evaluate(double f, TResponse& h) {
  if (!valid_) return false;
  try {
    if (!solver_.Solve(f, x_.data())) return false;
  } catch (const EFloatError&) {
    return false;
  }
  // Cleared only after a successful solve: on failure h keeps its old contents.
  h = TResponse{};
  for (int o = 0; o < outputs_; ++o) {
    const std::complex<double> v = x_[solver_.Pencil().OutputRows[o]];
    h[o] = {v.real() + 0.0, v.imag() + 0.0};
  }
  return true;
}

void TTransferFunction::Evaluate(const double* f, int count, TResponse* h, bool* solved) {
  for (int l = 0; l < count; ++l) solved[l] = Evaluate(f[l], h[l]);
}
