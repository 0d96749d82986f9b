#pragma once

#include <array>
#include <complex>
#include <memory>

#include "core/engine/network_solver.h"
#include "core/model/circuit_model.h"

struct TNetwork;

// H = V(out) / V(in) of outputs 1..ONodeCount; the elements past the last output stay 0.
using TResponse = std::array<std::complex<double>, kMaxOutputs>;

// The transfer function of one variant of a circuit at any frequency. The network is set up once;
// each evaluation solves it as the sweep does, so at a sweep frequency it gives the bits of the
// computed Real and Imag curves. The model may change afterwards: the function keeps what it
// needs. Not for several threads at once (the solver has working storage).
class TTransferFunction {
 public:
  // The frequencies one call of the batch form takes at most.
  static constexpr int kBatch = 8;

  // variant: 1 = every part at its own value, v > 1 = the variable part at its alternative value
  // v − 1. A circuit that breaks the node rules, a variant the model has not got, or a set-up
  // that raises EFloatError (a resistor or coil of 0, f(g) of 0, overflow) give a function that
  // is not valid: every evaluation then fails. Nothing is raised but std::bad_alloc.
  TTransferFunction(const TCircuitModel& model, int variant);
  ~TTransferFunction();
  TTransferFunction(const TTransferFunction&) = delete;
  TTransferFunction& operator=(const TTransferFunction&) = delete;

  bool Valid() const { return valid_; }
  int OutputCount() const { return outputs_; }

  // H of every output at f Hz; false for a singular system or an arithmetic fault (0 Hz,
  // overflow), and for a function that is not valid.
  bool Evaluate(double f, TResponse& h);

  // The same at f[0..count), count ≤ kBatch; solved[l] tells whether h[l] was computed.
  void Evaluate(const double* f, int count, TResponse* h, bool* solved);

 private:
  bool valid_ = false;
  int outputs_ = 0;
  std::unique_ptr<TNetwork> net_;
  TNetworkSolver solver_;
  std::vector<std::complex<double>> x_;
};
