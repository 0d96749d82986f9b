#pragma once

#include <Eigen/Core>
#include <complex>
#include <optional>
#include <vector>

// The finite eigenvalues λ of a square real pencil G + λ·C, the roots of det(G + λ·C), each as
// often as its multiplicity. Nothing when the pencil is singular (the determinant vanishes for
// every λ, within rounding) or holds a value that is not finite.
//
// The infinite eigenvalues are removed exactly before any eigenvalue is computed: the rows in
// which C vanishes are algebraic equations that fix as many unknowns, so they are split off by
// orthogonal transformations, and repeated until C is regular. A general eigenvalue solver would
// instead perturb each chain of infinite eigenvalues of length k into spurious finite ones of size
// ε^(−1/k), for a circuit with a node joined only by coils among them. The eigenvalues at 0 (the
// zero of a high-pass) are split off the same way from G, so that they come out as exact zeros.
//
// exact, where given, receives the number of leading values that are exact to rounding: the
// zeros split off and the eigenvalues of the blocks of one element (−g/c).
std::optional<std::vector<std::complex<double>>> FiniteEigenvalues(Eigen::MatrixXd G,
                                                                   Eigen::MatrixXd C,
                                                                   std::size_t* exact = nullptr);
