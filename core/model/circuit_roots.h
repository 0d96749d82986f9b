#pragma once

#include <complex>
#include <vector>

// The rational transfer functions of a calculated variant, H(s) = K·∏(s − z)/∏(s − p), with every
// root s in 1/s (rad/s).

using TRoot = std::complex<double>;

struct TOutputRoots {
  std::vector<TRoot> Poles;  // the circuit's poles that this output sees
  std::vector<TRoot> Zeros;
  double Gain = 0;           // K; 0 for an output that is 0 at every frequency
};

struct TVariantRoots {
  // False while the variant was not analysed, or when its equations have no unique solution.
  bool Valid = false;
  std::vector<TRoot> Poles;            // every pole of the circuit, seen at an output or not
  std::vector<TOutputRoots> Outputs;  // one per output node, in their order
};
