#pragma once

#include <Eigen/Core>
#include <optional>

#include "core/model/circuit_roots.h"

// A transfer function H(s) = K·∏(s − z)/∏(s − p) as real state equations x' = A·x + B·u,
// y = C·x + D·u with t in seconds: a cascade of first-order sections (real poles) and
// second-order sections (pole pairs, and two real poles where a pair of complex zeros needs a
// place), each scaled to a gain near 1, so that the states stay near the size of the input. A is
// block lower triangular with one state per pole; coinciding poles need no special care, as the
// matrix exponential of A gives their responses exactly.
struct TStateRealization {
  Eigen::MatrixXd A;
  Eigen::VectorXd B;
  Eigen::RowVectorXd C;
  double D = 0;
};

// None when H is not proper (more zeros than poles) or its complex roots do not come in
// conjugate pairs.
std::optional<TStateRealization> RealizeTransferFunction(const TOutputRoots& roots);

// The exact solution of the state equations over a time step dt from x(0) to x(dt): x(dt) =
// Phi·x(0) + Gamma·u for an input u held constant over the step (Phi = e^(A·dt), Gamma = the
// integral of e^(A·τ)·B over the step), from one matrix exponential of the equations augmented
// by the input.
struct TTransition {
  Eigen::MatrixXd Phi;
  Eigen::VectorXd Gamma;
};

TTransition Transition(const TStateRealization& system, double dt);
