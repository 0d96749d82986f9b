/*
 * Follows a circuit on its way to the linear equations: MeetsNodeRules decides whether its nodes
 * are acceptable, BuildNodeMap numbers them, SetUpNetwork collects the parts' terms under those
 * numbers, and AssembleSystem forms the real system for one frequency. Build joins the two middle
 * steps. The input node's voltage is given, so it has no row of its own, and its terms go to the
 * In vectors. Expected entries are therefore addressed by mapped index, not by node number.
 */
#include "core/engine/network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/circuit_builder.h"

namespace {

// Each refused circuit breaks one rule, mostly as a small change to a valid low-pass. An OP output
// at node 0 or at the input is refused because the amplifier equation replaces the output node's
// row, and those two nodes have none. Two OPs on one node would need the same row.
TEST(MeetsNodeRules, RefusesCircuitsTheEquationsDoNotCover) {
  std::vector<TCircuitCase<bool>> cases;
  const auto add = [&](const char* what, TModelPtr model, bool valid) {
    // The model pointer has a single owner, so it is moved into the case.
    cases.push_back({what, std::move(model), valid});
  };
  add("low-pass", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {2}), true);
  add("no parts", Circuit({}, 1, {2}), false);
  // The parts use nodes 0, 1 and 3, which leaves a gap in the numbering.
  add("node 2 joined by no part", Circuit({R(1, 3, 1000), C(3, 0, 1e-7)}, 1, {3}), false);
  add("input above the largest node", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 3, {2}), false);
  add("input node 0", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 0, {2}), false);
  add("output at the input", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {1}), false);
  add("output at node 0", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {0}), false);
  add("output above the largest node", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {3}), false);
  add("no output", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {}), false);
  add("OP output at node 0", Circuit({R(1, 2, 1000), Op(2, 1, 0)}, 1, {2}), false);
  add("OP output at the input", Circuit({R(1, 2, 1000), Op(2, 0, 1)}, 1, {2}), false);
  add("two OPs driving one node",
      Circuit({R(1, 2, 1000), R(3, 0, 1000), Op(1, 3, 3), Op(2, 3, 3)}, 1, {3}), false);
  add("negative node", Circuit({R(1, 2, 1000), C(2, -1, 1e-7)}, 1, {2}), false);
  add("node above 25", Circuit({R(1, 2, 1000), C(2, 26, 1e-7)}, 1, {2}), false);
  TPart withStrayOutput = R(2, 0, 1000);
  withStrayOutput.KnO = 99;  // not used by a resistor
  add("KnO of a resistor is ignored", Circuit({R(1, 2, 1000), withStrayOutput}, 1, {2}), true);
  add("follower", Circuit({R(1, 2, 1000), R(3, 0, 1000), Op(2, 3, 3)}, 1, {3}), true);
  for (const auto& c : cases) EXPECT_EQ(MeetsNodeRules(*c.model), c.expected) << c.what;
}

// The result is the number of unknown nodes, n. They occupy the indices 1 to n and the input gets
// n + 1, so the input trades places with the largest node: here n = 2, the input gets 3 and node 3
// gets 2.
TEST(BuildNodeMap, InputNodeTakesTheLastIndex) {
  const TModelPtr model = Circuit({R(1, 2, 470), R(2, 3, 470), R(3, 0, 470)}, 2, {3});
  TNodeMap map;
  EXPECT_EQ(BuildNodeMap(*model, map), 2);
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 3);  // the input
  EXPECT_EQ(map[3], 2);  // node 3 takes the input's number
}

TEST(BuildNodeMap, LargestInputKeepsTheNumbering) {
  const TModelPtr model = Circuit({R(1, 2, 470), R(2, 0, 470)}, 2, {1});
  TNodeMap map;
  EXPECT_EQ(BuildNodeMap(*model, map), 1);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 2);
}

struct TBuilt {
  TNodeMap map;
  int n = 0;
  TNetwork net;
};

// The map and n must exist before SetUpNetwork, which places every term by them.
TBuilt Build(const TCircuitModel& model) {
  TBuilt s;
  s.n = BuildNodeMap(model, s.map);
  SetUpNetwork(model, s.map, s.n, 1, s.net);
  return s;
}

TEST(SetUpNetwork, DividerGivesTheSystemOfTwoConductances) {
  const TModelPtr model = Circuit({R(1, 2, 1000), R(2, 0, 1000)}, 1, {2});
  const TBuilt s = Build(*model);
  ASSERT_EQ(s.n, 1);
  TRealSystem sys;
  AssembleSystem(s.net, s.n, 1000, sys);
  // Conductances are scaled so that 1000 Ω gives 1; the two resistors at node 2 add up to 2. The
  // one complex unknown takes two real equations, and without coils or capacitors nothing couples
  // them, so the other diagonal entry is 2 as well.
  EXPECT_EQ(sys.A[1][1], 2);
  EXPECT_EQ(sys.A[1][2], 0);
  EXPECT_EQ(sys.A[2][1], 0);
  EXPECT_EQ(sys.A[2][2], 2);
  // R1 brings the input in with conductance 1, so 2·x = 1 gives the divider's 0.5.
  EXPECT_EQ(sys.b[1], 1);
  EXPECT_EQ(sys.b[2], 0);
}

TEST(SetUpNetwork, ParallelPartsAddInBothPlaces) {
  // Two 2 kΩ from node 2 to 3: nodes 3 and 2 have the indices 1 and 2 (input 1 swapped with 3).
  const TModelPtr between =
      Circuit({R(1, 2, 1000), R(2, 3, 2000), R(2, 3, 2000), R(3, 0, 1000)}, 1, {3});
  // Each 2 kΩ counts 0.5, so the pair gives -1 off the diagonal. Both diagonals hold that 1 plus
  // the 1 of the node's own 1 kΩ resistor.
  const TBuilt a = Build(*between);
  EXPECT_EQ(a.net.MatG[1][2], -1);
  EXPECT_EQ(a.net.MatG[2][1], -1);
  EXPECT_EQ(a.net.MatG[1][1], 2);
  EXPECT_EQ(a.net.MatG[2][2], 2);
  EXPECT_EQ(a.net.InG[2], 1);
  // Two 2 kΩ from the input: both enter the input vector.
  const TModelPtr fromInput = Circuit({R(1, 2, 2000), R(1, 2, 2000), R(2, 0, 1000)}, 1, {2});
  const TBuilt b = Build(*fromInput);
  EXPECT_EQ(b.net.InG[1], 1);
  // Both resistors from the input also load the diagonal: 0.5 + 0.5, plus 1 for the resistor to
  // ground.
  EXPECT_EQ(b.net.MatG[1][1], 2);
}

TEST(SetUpNetwork, CapacitorFromInputToOutputHasNoOffDiagonalTerm) {
  const TModelPtr model = Circuit({C(1, 2, 1e-6), R(2, 3, 1000), R(3, 0, 1000)}, 1, {2});
  const TBuilt s = Build(*model);
  // Input 1 swapped with node 3: node 2 keeps index 2, node 3 has index 1.
  EXPECT_EQ(s.net.InC[2], 1e-6 / KC);
  EXPECT_EQ(s.net.MatC[2][2], 1e-6 / KC);
  // The capacitor's other end is the input, which has no column among the unknowns. Its coupling
  // appears in InC alone.
  EXPECT_EQ(s.net.MatC[1][2], 0);
  EXPECT_EQ(s.net.MatC[2][1], 0);
}

TEST(SetUpNetwork, OpOutputRowHoldsTheAmplifierEquation) {
  // A follower: + input at the input node, − input tied to its output.
  const TModelPtr model = Circuit({R(1, 0, 1000), R(2, 0, 1000), Op(1, 2, 2, 1E7, 20)}, 1, {2});
  const TBuilt s = Build(*model);
  ASSERT_EQ(s.n, 1);
  EXPECT_EQ(s.net.MatG[1][1], 1);  // the current sum is replaced
  // The inverting input sits on the output, so its gain falls on the diagonal; the other input is
  // the circuit's input, so its gain goes to InA.
  EXPECT_EQ(s.net.MatA[1][1], 1E7);
  EXPECT_EQ(s.net.InA[1], 1E7);
  // This is 1000 / 20, from the last argument of Op. A 0 there raises the division fault.
  EXPECT_EQ(s.net.AmpF[1], 50);
  EXPECT_EQ(s.net.InG[1], 0);
}

TEST(SetUpNetwork, OpInputAtReferenceAddsNothing) {
  const TModelPtr model = Circuit({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3)}, 1, {3});
  const TBuilt s = Build(*model);
  // Input 1 swapped with node 3: the OP output row is index 1, node 2 index 2.
  EXPECT_EQ(s.net.MatA[1][2], 1E7);
  EXPECT_EQ(s.net.MatA[1][1], 0);
  EXPECT_EQ(s.net.InA[1], 0);
}

// A part whose terminals share a node carries no current: it must not show up as a negative
// conductance, and OP inputs tied together see no differential voltage.
TEST(SetUpNetwork, PartsShortedToThemselvesAddNothing) {
  // Without special treatment R(2, 2, 10) would put a conductance of 100 into the diagonal, so
  // comparing with the plain divider reveals any leftover.
  const TModelPtr plain = Circuit({R(1, 2, 1000), R(2, 0, 1000)}, 1, {2});
  const TModelPtr shorted =
      Circuit({R(1, 2, 1000), R(2, 0, 1000), R(2, 2, 10), C(1, 1, 0)}, 1, {2});
  const TBuilt a = Build(*plain);
  const TBuilt b = Build(*shorted);
  EXPECT_EQ(a.net.MatG[1][1], b.net.MatG[1][1]);
  EXPECT_EQ(a.net.InG[1], b.net.InG[1]);
  const TModelPtr tied = Circuit({R(1, 2, 1000), R(3, 0, 1000), Op(2, 2, 3)}, 1, {3});
  const TBuilt t = Build(*tied);
  // Row 1 belongs to the OP output: node 3 took index 1 from the input.
  for (int j = 1; j <= t.n; ++j) EXPECT_EQ(t.net.MatA[1][j], 0) << j;
}

// A capacitor's value enters as a factor and is never a divisor, so 0 merely adds zero, unlike a
// resistor or coil of 0.
TEST(SetUpNetwork, ZeroCapacitorIsAllowed) {
  const TModelPtr model = Circuit({R(1, 2, 1000), R(2, 0, 1000), C(2, 0, 0)}, 1, {2});
  EXPECT_NO_THROW(Build(*model));
}

TEST(SetUpNetwork, FaultsOfThePartValues) {
  const std::string zeroDivide = "Gleitkommadivision durch Null";
  const std::string overflow = "Gleitkommaüberlauf";
  std::vector<TCircuitCase<std::string>> cases;
  cases.push_back({"resistor of 0", Circuit({R(1, 2, 0), R(2, 0, 1000)}, 1, {2}), zeroDivide});
  cases.push_back({"coil of 0", Circuit({R(1, 2, 100), L(2, 0, 0)}, 1, {2}), zeroDivide});
  cases.push_back({"f(g) of 0",
                   Circuit({R(1, 0, 1000), R(2, 0, 1000), Op(1, 2, 2, 1E7, 0)}, 1, {2}),
                   zeroDivide});
  // The value is not 0, but its reciprocal of about 1e310 is beyond the largest double, near
  // 1.8e308.
  cases.push_back({"tiny resistor", Circuit({R(1, 2, 1e-310), R(2, 0, 1000)}, 1, {2}), overflow});
  // 1e305 still fits in a double; it leaves the range when it is divided by KC.
  cases.push_back({"huge capacitor", Circuit({R(1, 2, 1000), C(2, 0, 1e305)}, 1, {2}), overflow});
  for (const auto& c : cases) {
    EXPECT_EQ(FaultOf([&] { Build(*c.model); }), c.expected) << c.what;
  }
}

// At 0 Hz the first division of the assembly, MatL[1, 1] / 0, decides the fault.
TEST(AssembleSystem, ZeroFrequencyFaultDependsOnTheFirstCoilTerm) {
  std::vector<TCircuitCase<std::string>> cases;
  cases.push_back({"no coil: 0 / 0", Circuit({R(1, 2, 1000), C(2, 0, 1e-7)}, 1, {2}),
                   "Ungültige Gleitkommaoperation"});
  // Node 2 gets index 1 from the input, so the coil makes MatL[1, 1] nonzero and the fault is a
  // division by zero instead of 0 / 0.
  cases.push_back({"coil at index 1", Circuit({R(1, 2, 1000), L(2, 0, 0.1)}, 1, {2}),
                   "Gleitkommadivision durch Null"});
  for (const auto& c : cases) {
    // Built outside FaultOf, so that a fault raised during set-up cannot pass for one of the
    // assembly.
    const TBuilt s = Build(*c.model);
    TRealSystem sys;
    EXPECT_EQ(FaultOf([&] { AssembleSystem(s.net, s.n, 0, sys); }), c.expected) << c.what;
  }
}

}  // namespace
