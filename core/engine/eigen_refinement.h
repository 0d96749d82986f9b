#pragma once

#include <Eigen/Core>
#include <complex>
#include <vector>

#include "core/engine/pencil_lu.h"

// Refines eigenvalues λ of the real pencil G + λ·C (the roots of det(G + λC)) on the pencil
// itself, so that each is exact to rounding however far the others lie from it (an op-amp's own
// pole ten decades above a filter's does not spoil the filter's). Two-sided Rayleigh quotient
// iteration: each step factorises G + σC with `lu` (prepared for G and C), solves with it and
// its transpose for the right and left eigenvectors and takes their quotient as the next σ.
// An eigenvalue that does not settle within a few steps near where it started (one of a defective
// multiple root, say), or that settles where another one did, keeps its value. Exact zeros stay;
// of a conjugate pair the upper one is refined and the lower one mirrored.
// The first `exact` values are exact already and stay as they are.
void RefineEigenvalues(const Eigen::MatrixXd& G, const Eigen::MatrixXd& C, TPencilLu& lu,
                       std::vector<std::complex<double>>& values, std::size_t exact = 0);
