#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/sweep.h"
#include "tests/core/circuit_builder.h"

// How a calculation ends when it cannot be completed: the calculation error through the sink
// (false), or an arithmetic fault (EFloatError); the variable part keeps its own value either way.

namespace {

TModelPtr LowPass() { return Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}); }

TEST(CalculateFailure, SingularSystemReportsTheCalculationError) {
  // Node 3 is joined only by an OP input: its column stays zero.
  TModelPtr model =
      Circuit({R(1, 2, 1000), R(2, 0, 1000), Op(3, 4, 4), R(4, 0, 1000)}, 1, {2});
  TRecordingSink sink;
  EXPECT_FALSE(Calculate(*model, sink));
  EXPECT_EQ(sink.captions, "Tarvolin;");
  EXPECT_EQ(sink.texts, "Fehler bei der Berechnung!;");
}

TEST(CalculateFailure, CircuitBreakingTheNodeRulesIsNotComputed) {
  TModelPtr model = LowPass();
  model->OutNodes[1] = 1;  // the input node
  model->Real[0].Data[0] = 42;
  TRecordingSink sink;
  EXPECT_FALSE(Calculate(*model, sink));
  EXPECT_EQ(sink.texts, "Fehler bei der Berechnung!;");
  EXPECT_EQ(model->Real[0].Data[0], 42);
}

TEST(CalculateFailure, ArithmeticFaultsCarryThePlatformMessage) {
  struct Case {
    const char* what;
    std::function<void(TCircuitModel&)> change;
    const char* message;
  };
  const auto scale = [](TScaleMode mode, double from, double to) {
    return [=](TCircuitModel& m) { m.ScFreq = {true, mode, from, to}; };
  };
  const Case cases[] = {
      {"resistor of 0", [](TCircuitModel& m) { m.Parts[1].Value = 0; },
       "Gleitkommadivision durch Null"},
      {"linear scale from 0 Hz, no coil: 0 / 0", scale(TScaleMode::scLin, 0, 1000),
       "Ungültige Gleitkommaoperation"},
      {"linear scale from 0 Hz, a coil at index 1",
       [](TCircuitModel& m) {
         m.Parts[2] = L(2, 0, 0.1);
         m.ScFreq = {true, TScaleMode::scLin, 0, 1000};
       },
       "Gleitkommadivision durch Null"},
      {"logarithmic scale from 0", scale(TScaleMode::scLog, 0, 1000),
       "Gleitkommadivision durch Null"},
      {"logarithmic scale to 0", scale(TScaleMode::scLog, 10, 0), "Gleitkommadivision durch Null"},
      {"logarithmic scale across 0", scale(TScaleMode::scLog, 10, -1000),
       "Ungültige Gleitkommaoperation"},
      {"logarithmic scale of negative frequencies", scale(TScaleMode::scLog, -1000, -10),
       "Ungültige Gleitkommaoperation"},
      {"OP with f(g) of 0",
       [](TCircuitModel& m) {
         m.Parts[2] = Op(1, 2, 2, 1E7, 0);
         m.Parts[++m.PartCount] = R(2, 0, 1000);
       },
       "Gleitkommadivision durch Null"},
      // Fine for the set-up, too large for the solver's sums: found by the lane solver and
      // raised by the checked one.
      {"overflow in the solver", [](TCircuitModel& m) { m.Parts[1].Value = 1e-300; },
       "Gleitkommaüberlauf"},
  };
  for (const Case& c : cases) {
    TModelPtr model = LowPass();
    c.change(*model);
    TRecordingSink sink;
    EXPECT_EQ(FaultOf([&] { Calculate(*model, sink); }), c.message) << c.what;
    EXPECT_EQ(sink.texts, "") << c.what;
  }
}

// R1 from the input to node 2, R2 to ground, and a variable C from node 2 to node 3, which has no
// other part: with C = 0 node 3 is joined by nothing and the system is singular.
TModelPtr VariableCoupling(std::initializer_list<double> values) {
  TModelPtr model = Circuit({R(1, 2, 1000), R(2, 0, 1000), C(2, 3, 1e-9)}, 1, {3});
  MakeVariable(*model, 3, values);
  return model;
}

TEST(CalculateFailure, VariablePartKeepsItsValueAfterAFailingVariant) {
  const std::string singular = "no fault";
  const std::string overflow = "Gleitkommaüberlauf";
  std::vector<TCircuitCase<std::string>> cases;
  cases.push_back({"third variant singular", VariableCoupling({2e-9, 3e-9, 0}), singular});
  cases.push_back({"third variant overflows", VariableCoupling({2e-9, 3e-9, 1e305}), overflow});
  // Computed one after the other, the second variant ends the calculation before the third.
  cases.push_back({"singular before a fault", VariableCoupling({0, 1e305}), singular});
  cases.push_back({"fault before a singular variant", VariableCoupling({1e305, 0}), overflow});
  for (const auto& c : cases) {
    TRecordingSink sink;
    bool solved = false;  // stays false when Calculate raises
    EXPECT_EQ(FaultOf([&] { solved = Calculate(*c.model, sink); }), c.expected) << c.what;
    EXPECT_FALSE(solved) << c.what;
    EXPECT_EQ(sink.texts, c.expected == singular ? "Fehler bei der Berechnung!;" : "") << c.what;
    EXPECT_EQ(c.model->Parts[3].Value, 1e-9) << c.what;
    EXPECT_EQ(c.model->VarCount, c.model->NewVarCount) << c.what;
  }
}

TEST(CalculateFailure, VariantsBeforeTheFailingOneAreComputed) {
  TModelPtr model = VariableCoupling({2e-9, 0});
  TRecordingSink sink;
  ASSERT_FALSE(Calculate(*model, sink));
  // Node 3 follows node 2 through the capacitor: 0.5 in both computed variants.
  EXPECT_NEAR(model->Real[CurveIndex(1, 1)].Data[kNPkt], 0.5, 1e-12);
  EXPECT_NEAR(model->Real[CurveIndex(2, 1)].Data[kNPkt], 0.5, 1e-12);
}

// A variable part that does not exist (an index beyond the parts) is no variable part.
TEST(CalculateFailure, VariableIndexBeyondThePartsComputesOneVariant) {
  TModelPtr model = LowPass();
  MakeVariable(*model, 7, {1, 2, 3});
  TRecordingSink sink;
  EXPECT_TRUE(Calculate(*model, sink));
  EXPECT_EQ(model->VarCount, 0);
}

// Regression: a resistor or coil of 0 whose term adds to no equation (from the input node to
// ground, or with both ends on one node) was computed as if it were not there, instead of ending
// the calculation with the fault of a zero value. The circuits come from file text.
TEST(CalculateFailure, ZeroResistorOrCoilTouchingNoUnknownWasComputed) {
  const auto divider = [](const std::string& extra) {
    return "[Global]\nPartCount=3\nInputNode=1\nOutputNode=2\n"
           "[Part01]\nType=0\nNodeP=1\nNodeN=2\nValue=1000\n"
           "[Part02]\nType=0\nNodeP=2\nNodeN=0\nValue=1000\n[Part03]\n" + extra;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* fault;
  };
  const Case cases[] = {
      {"resistor from the input to ground", divider("Type=0\nNodeP=1\nNodeN=0\nValue=0\n"),
       "Gleitkommadivision durch Null"},
      {"coil from ground to the input", divider("Type=1\nNodeP=0\nNodeN=1\nValue=0\n"),
       "Gleitkommadivision durch Null"},
      {"resistor with both ends on the input", divider("Type=0\nNodeP=1\nNodeN=1\nValue=0\n"),
       "Gleitkommadivision durch Null"},
      {"coil with both ends on ground", divider("Type=1\nNodeP=0\nNodeN=0\nValue=0\n"),
       "Gleitkommadivision durch Null"},
      {"capacitor of 0 from the input to ground", divider("Type=2\nNodeP=1\nNodeN=0\nValue=0\n"),
       "no fault"},
  };
  for (const Case& c : cases) {
    TModelPtr model = std::make_unique<TCircuitModel>();
    ReadCircuit(TIniFile::FromBytes(c.file), *model);
    ASSERT_EQ(model->PartCount, 3) << c.what;
    TRecordingSink sink;
    EXPECT_EQ(FaultOf([&] { Calculate(*model, sink); }), c.fault) << c.what;
    EXPECT_EQ(sink.texts, "") << c.what;
  }
}

}  // namespace
