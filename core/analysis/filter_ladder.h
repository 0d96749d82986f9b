#pragma once

#include <vector>

#include "core/analysis/filter_request.h"

// The doubly terminated LC ladder of a Butterworth or Chebyshev low-pass, from the closed forms
// of its normalised element values: the source resistance 1, g1 a shunt capacitor at the first
// node, g2 a series coil, and so on. The load closes the last node: g(n+1) is a resistance after
// a capacitor (odd orders, 1) and a conductance after a coil (even orders; a Chebyshev's is
// coth²(β/4), not 1).

struct TLadderValues {
  std::vector<double> G;  // g1 … gn
  double Load = 1;        // g(n+1)
};

TLadderValues LadderValues(TFilterApproximation approximation, int order, double rippleDb);

struct TLadderParts {
  std::vector<TPart> Parts;  // numbered 0: source resistor, the elements, the load
  int Out = 0;
  double Gain = 0;  // in the pass band: the divider of the load and the source at 0 (or ∞)
};

// The ladder between node `in` and its output, nodes from `next` on: low-pass at the edge wc
// (rad/s) with the source resistance r, or the high-pass made by s → wc/s (coils become
// capacitors and capacitors coils).
TLadderParts LadderParts(const TLadderValues& values, bool highPass, double wc, double r, int in,
                         int& next);
