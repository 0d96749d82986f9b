#pragma once

#include <complex>
#include <memory>
#include <vector>

#include "core/analysis/noise_sources.h"
#include "core/engine/network.h"
#include "core/engine/network_solver.h"

// The noise of one variant of a calculated circuit at any frequency, exact: one solve of the
// network and one adjoint solve per output (Yᵀ·w = e(output)) give the transfer from every
// source at once, so that each source's power density at an output is |transfer|²·S.
class TNoiseDensity {
 public:
  // The circuit must have passed a calculation; the sources are NoiseSources of it.
  TNoiseDensity(const TCircuitModel& model, int variant, const std::vector<TNoiseSource>& sources);
  ~TNoiseDensity();

  int Outputs() const { return outputs_; }
  int Sources() const { return static_cast<int>(injections_.size()); }

  // At f[0..count) Hz, count ≤ TPencilLu::kBatch: each source's power density at each output in
  // V²/Hz into power[(l·Outputs() + o)·Sources() + s] and |H| into gain[l·Outputs() + o] (o and s
  // from 0). Returns the number of points solved from the first on, fewer where the next one is
  // singular. Overflow raises EFloatError.
  int At(const double* f, int count, double* power, double* gain);

 private:
  // Where a source enters the equations: its transfer is size·(w[rowP] − w[rowQ]) (−1: none).
  struct TInjection {
    int rowP, rowQ;
    double size;
  };

  void AddInjections(const TCircuitModel& model, int variant,
                     const std::vector<TNoiseSource>& sources);

  TNodeMap map_;
  std::unique_ptr<TNetwork> net_;
  TNetworkSolver solver_;
  int outputs_ = 0;
  std::vector<int> outputRows_;
  std::vector<TInjection> injections_;
  std::vector<std::complex<double>> x_, w_;
};
