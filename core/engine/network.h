#pragma once

#include <cstdint>

#include "core/base/range_array.h"
#include "core/model/circuit_model.h"

// Nodal equations of a circuit at one frequency, with the input node held at 1 V against node 0.
// Admittances are in millisiemens and frequencies in kilohertz so that the numbers stay near 1.

constexpr double OmegaK = 6283.185307179587;      // 2π × 1000
constexpr double KL = 0.15915494309189532;        // 1000 / OmegaK
constexpr double KC = 1.5915494309189532E-7;      // 1 / (1000 × OmegaK)

constexpr int kMaxUnknowns = kMaxNode - 1;        // the input node is no unknown
constexpr int kMaxEquations = 2 * kMaxUnknowns;   // real and imaginary parts
constexpr int kSystemRoom = 50;                   // row length of the real system

// Equation index of each node number: 0 is the reference, 1..n the unknowns, n + 1 the input.
using TNodeMap = TRangeArray<int32_t, 0, 2 * kMaxNode>;

using TNetMatrix = TRangeArray<TRangeArray<double, 1, kMaxNode>, 1, kMaxNode>;
using TNetVector = TRangeArray<double, 1, kMaxNode>;

// The frequency-independent part of the equations of one variant.
struct TNetwork {
  TNetMatrix MatG;  // 1000/R; 1 on the diagonal of an OP output row
  TNetMatrix MatL;  // KL/L, to be divided by fk
  TNetMatrix MatC;  // C/KC, to be multiplied by fk
  TNetMatrix MatA;  // OP output rows: −A0 at the + input's column, +A0 at the − input's
  TNetVector InG, InL, InC, InA;  // the same terms towards the input node (right side)
  TNetVector AmpF;                // 1000 / f(g) in an OP output row, else 0
};

using TSysMatrix = TRangeArray<TRangeArray<double, 1, kSystemRoom>, 1, kSystemRoom>;
using TSysVector = TRangeArray<double, 1, kSystemRoom>;

// The complex equations in real form: A = [[Re Y, −Im Y], [Im Y, Re Y]], b = (Re b, Im b).
struct TRealSystem {
  TSysMatrix A;
  TSysVector b;
};

// Whether the equations are defined for the circuit: at least one part, node numbers 0..25 with
// every number up to the largest one joined by a part, the input node among them, one to four
// output nodes and every OP output among them but not at the input node, no two OPs driving the
// same node.
bool MeetsNodeRules(const TCircuitModel& model);

// The largest node N takes the input node's number and the input node the index N. Returns the
// number of unknowns, N − 1.
int BuildNodeMap(const TCircuitModel& model, TNodeMap& map);

// The value a part has in the given variant (1 = every part at its own value, v > 1 = the
// variable part at its alternative value v − 1).
double VariantValue(const TCircuitModel& model, int part, int variant);

// Sets up the network of one variant. Raises EFloatError for a resistor or coil of 0 Ω or H
// wherever it sits, an OP with f(g) of 0 and any overflow, in the order the terms are formed: the
// terms of the R, L and C parts in part order, then the OP rows.
void SetUpNetwork(const TCircuitModel& model, const TNodeMap& map, int unknownCount, int variant,
                  TNetwork& net);

// The real system at the frequency f in Hz. Raises EFloatError at the first faulty operation, for
// instance at 0 Hz, where every element of MatL is divided by 0.
void AssembleSystem(const TNetwork& net, int unknownCount, double f, TRealSystem& sys);
