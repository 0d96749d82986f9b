#pragma once

#include <Eigen/Core>
#include <complex>
#include <optional>
#include <vector>

#include "core/engine/network.h"
#include "core/model/circuit_model.h"

// The network equations of one variant in the complex frequency, a matrix pencil:
// (G + σ·C)·x = b0 + σ·b1 with σ = s / OmegaK, the input held at 1 V. The unknowns are the
// node voltages of the nodal equations and the current of every coil that enters a current sum,
// so that no term divides by σ; an OP output row is multiplied by (1 + σ/ωg), its internal pole.
// At σ = j·f/1000 the node voltages are those of the sweep at f.
struct TNetworkPencil {
  Eigen::MatrixXd G, C;
  Eigen::VectorXd b0, b1;
  std::vector<int> OutputRows;  // the unknown of each output node, 0-based
  std::vector<int> CoilRows;    // by part number: the row of a coil's current, −1 for none
  // By equation index (0 the reference, n + 1 the input): the row of the node's current sum, −1
  // where there is none (the reference, the input and an OP output, whose row is the OP's).
  std::vector<int> SumRows;
};

TNetworkPencil MakeNetworkPencil(const TCircuitModel& model, const TNodeMap& map,
                                 int unknownCount, const TNetwork& net, int variant);
