#pragma once

#include <functional>
#include <vector>

// The integral of a vector of non-negative functions of t over [t[0], t[n]], given at the points
// t[0] < … < t[n] of a sweep and computable anywhere else. The components are summed in blocks
// (for the noise: the sources of one output), and the integration goes on until the estimated
// error of every block's sum is at most `relative` times that sum.
//
// The sweep's points are taken in pieces of four intervals (the last ones with points added at
// their middles), each integrated by Simpson's rule on its five points with Richardson's
// correction; |S(h) − S(2h)|/15 estimates the error. The piece with the largest error relative
// to its block's sum is halved, with two new points at its quarters, until the sum of the
// estimates passes (or after 100000 pieces, for a density no number of points makes smooth).
struct TSweepIntegrand {
  int Size = 0;   // components
  int Block = 1;  // components per block; Size is a multiple of it
  // Evaluates every component at count ≤ 4 places into values[i·Size + c]; false on failure.
  std::function<bool(const double* t, int count, double* values)> Evaluate;
};

// values[k·Size + c] at t[k]. False when an evaluation failed; integral[c] holds the integrals.
bool IntegrateSweep(const TSweepIntegrand& integrand, const std::vector<double>& t,
                    const std::vector<double>& values, double relative,
                    std::vector<double>& integral);
