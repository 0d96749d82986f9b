#pragma once

#include <memory>

#include "core/network.h"

struct TBatchPlan;

// Solves the equations of one variant at kLanes frequencies at once, one frequency per SIMD lane.
// In each lane it performs the operations of AssembleSystem and HouseholderSolve in their order,
// but only on the elements that can be non-zero: the network's pattern and the fill-in of the
// elimination are planned once per variant. The terms left out are exact zeros, so every sum and
// every non-zero result keeps its bits; only the sign of a zero result may differ.
//
// It raises no faults: when a lane meets a zero column, a zero frequency or any non-finite value,
// Solve returns false, and the caller repeats those frequencies with AssembleSystem and
// HouseholderSolve, which report the singular system or raise the fault in its proper order.
class TBatchSolver {
 public:
  static constexpr int kLanes = 8;

  TBatchSolver();
  ~TBatchSolver();
  TBatchSolver(const TBatchSolver&) = delete;
  TBatchSolver& operator=(const TBatchSolver&) = delete;

  // Plans assembly and elimination for the network of one variant.
  void Prepare(const TNetwork& net, int unknownCount);

  // f: kLanes frequencies in Hz; x receives the 2n unknowns of each lane, x[r * kLanes + lane].
  bool Solve(const double* f, double* x);

 private:
  std::unique_ptr<TBatchPlan> plan_;
};
