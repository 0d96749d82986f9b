#pragma once

#include "core/network.h"

// Solves the square or tall real system A·x = b (rows 1..m, columns 1..c) by Householder
// reflections without pivoting, then back substitution. Works in place: A receives the reflection
// vectors and the upper triangle, b the transformed right side, d the triangle's diagonal.
//
// Contract: returns false as soon as a column has no non-zero element left on or below the
// diagonal (an exactly singular system; x is then not filled), true otherwise. A system that is
// singular only up to rounding is solved with very large results or raises EFloatError on
// overflow, like every arithmetic fault of the solver. Sums run in the given row and column order.
bool HouseholderSolve(int m, int c, TSysMatrix& A, TSysVector& b, TSysVector& d, TSysVector& x);
