#pragma once

#include <complex>
#include <vector>

#include "core/engine/network.h"
#include "core/engine/network_pencil.h"
#include "core/engine/pencil_lu.h"
#include "core/model/circuit_model.h"

// The equations of one variant at any frequency: the network pencil at σ = j·f/1000, solved with
// the sparse LU. Every use of the network (sweep, exact values, searches, adjoints, samples)
// solves through it, so that they agree to the bit at the same frequency.
class TNetworkSolver {
 public:
  using TComplex = std::complex<double>;

  // Sets up the pencil of the variant's network and chooses the pivots at the middle of the
  // model's frequency range. The network must outlive the solver's use.
  void Prepare(const TCircuitModel& model, const TNodeMap& map, int unknownCount,
               const TNetwork& net, int variant);

  const TNetworkPencil& Pencil() const { return pencil_; }
  TPencilLu& Lu() { return lu_; }
  int Size() const { return lu_.Size(); }

  // The unknowns at f Hz into x (Size() of them); false for a singular system. Faults as the
  // equations' set-up meets them (AssembleSystem: 0 Hz, overflow) raise EFloatError, and so does
  // a solution that overflows.
  bool Solve(double f, TComplex* x);

  // The same at f[0..count), count ≤ TPencilLu::kBatch, side by side where they share their
  // pivots, into x[l·Size() + i]: the number of points solved from the first on, fewer than
  // count where the next one is singular. Each point has the bits Solve gives it; faults raise
  // in the order of the points.
  int Solve(const double* f, int count, TComplex* x);

  // After a Solve at one point: w with (G + σC)ᵀ·w = e(row), which gives the change of the
  // unknown in `row` for a change of any equation's right side (the adjoint).
  void Adjoint(int row, TComplex* w);

  // Solve(f, count, x) together with the adjoints of the given rows at each point solved, into
  // w[(l·rows.size() + r)·Size() + i], from the same factorisations.
  int Solve(const double* f, int count, const std::vector<int>& rows, TComplex* x, TComplex* w);

  // The unknowns at any σ; false where the equations are singular or a value is not finite.
  // Raises nothing.
  bool SolveAt(TComplex sigma, TComplex* x);

  // The unknown whose pivot vanishes where the equations are singular at σ; −1 where they are
  // not.
  int SingularUnknown(TComplex sigma) const { return lu_.SingularColumn(sigma); }

  // The σ at which the pivots were chosen.
  TComplex Reference() const { return reference_; }

 private:
  // b0 + σ·b1.
  void RightSide(TComplex sigma, TComplex* b) const;

  TNetworkPencil pencil_;
  TPencilLu lu_;
  const TNetwork* net_ = nullptr;
  int n_ = 0;
  TComplex reference_;
  std::vector<TComplex> b_;
  std::vector<TComplex> batchB_, batchX_;  // kBatch right sides and solutions
  std::vector<TComplex> batchW_;           // kBatch adjoints of each row asked for
};

// The frequency at which a sweep over the scale is expected to be typical: the geometric middle
// of a range above 0, else the middle of its size.
double ReferenceFrequency(const TScale& scale);
