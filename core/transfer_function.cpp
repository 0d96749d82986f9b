#include "core/transfer_function.h"

#include <algorithm>

#include "core/float_error.h"
#include "core/householder.h"
#include "core/network.h"
#include "core/sweep.h"

TTransferFunction::TTransferFunction(const TCircuitModel& model, int variant)
    : net_(std::make_unique<TNetwork>()) {
  if (!MeetsNodeRules(model) || variant < 1 || variant > ComputedAlternatives(model) + 1) return;
  TNodeMap map;
  n_ = BuildNodeMap(model, map);
  outputs_ = model.ONodeCount;
  for (int o = 1; o <= outputs_; ++o) unknown_[o - 1] = map[model.OutNodes[o]];
  try {
    SetUpNetwork(model, map, n_, variant, *net_);
  } catch (const EFloatError&) {
    return;
  }
  solver_.Prepare(*net_, n_);
  valid_ = true;
}

TTransferFunction::~TTransferFunction() = default;

bool TTransferFunction::Evaluate(double f, TResponse& h) {
  bool solved = false;
  Evaluate(&f, 1, &h, &solved);
  return solved;
}

void TTransferFunction::Evaluate(const double* f, int count, TResponse* h, bool* solved) {
  std::fill(solved, solved + count, false);
  if (!valid_ || count < 1) return;
  double lanes[kLanes];
  // Lanes past the last frequency repeat it; their results are dropped.
  for (int l = 0; l < kLanes; ++l) lanes[l] = f[std::min(l, count - 1)];
  double x[kMaxEquations * kLanes];
  if (solver_.Solve(lanes, x)) {
    for (int l = 0; l < count; ++l) {
      Store(x + l, kLanes, h[l]);
      solved[l] = true;
    }
    return;
  }
  // Some lane failed: each frequency once more with the checked algorithm, which tells the
  // singular or faulty ones from the others.
  for (int l = 0; l < count; ++l) solved[l] = SolveChecked(f[l], h[l]);
}

// A zero result is stored as +0, as in the computed curves.
void TTransferFunction::Store(const double* x, int stride, TResponse& h) const {
  h = TResponse{};
  for (int o = 0; o < outputs_; ++o) {
    const int i = unknown_[o];
    h[o] = {x[(i - 1) * stride] + 0.0, x[(n_ + i - 1) * stride] + 0.0};
  }
}

bool TTransferFunction::SolveChecked(double f, TResponse& h) const {
  const auto sys = std::make_unique<TRealSystem>();
  TSysVector d, x;
  try {
    AssembleSystem(*net_, n_, f, *sys);
    if (!HouseholderSolve(2 * n_, 2 * n_, sys->A, sys->b, d, x)) return false;
  } catch (const EFloatError&) {
    return false;
  }
  Store(&x[1], 1, h);
  return true;
}
