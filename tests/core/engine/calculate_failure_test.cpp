#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"

// How a calculation ends when it cannot be completed: the calculation error through the sink
// (false), or an arithmetic fault (EFloatError); the variable part keeps its own value either way.

namespace {

TModelPtr LowPass() { return Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}); }

// A circuit mistake is named after the general first line, and nothing is computed.
TEST(CalculateFailure, CircuitMistakeIsReportedWithItsText) {
  TModelPtr model = LowPass();
  model->OutNodes[1] = 1;  // the input node
  model->Real[0].Data[0] = 42;
  TRecordingSink sink;
  EXPECT_FALSE(Calculate(*model, sink));
  EXPECT_EQ(sink.captions, "Tarvolin;");
  EXPECT_EQ(sink.texts,
            "Fehler bei der Berechnung!\nDer Ausgang Knoten 1 ist zugleich der Eingang.;");
  EXPECT_EQ(model->Real[0].Data[0], 42);
}

// The faults that values and ranges would raise in the arithmetic are named before it starts;
// what the check cannot see beforehand still raises the platform's message.
TEST(CalculateFailure, ArithmeticFaultsAreNamedOrCarryThePlatformMessage) {
  struct Case {
    const char* what;
    std::function<void(TCircuitModel&)> change;
    const char* mistake;  // after "Fehler bei der Berechnung!", or empty
    const char* fault;
  };
  const auto scale = [](TScaleMode mode, double from, double to) {
    return [=](TCircuitModel& m) { m.ScFreq = {true, mode, from, to}; };
  };
  const char* const kLog = "Frequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.";
  const Case cases[] = {
      {"resistor of 0", [](TCircuitModel& m) { m.Parts[1].Value = 0; },
       "R1 hat den Wert 0; erlaubt ist jeder andere Wert.", "no fault"},
      {"linear scale from 0 Hz", scale(TScaleMode::scLin, 0, 1000),
       "Frequenz: Bei 0 Hz kann nicht gerechnet werden.", "no fault"},
      {"logarithmic scale from 0", scale(TScaleMode::scLog, 0, 1000), kLog, "no fault"},
      {"logarithmic scale to 0", scale(TScaleMode::scLog, 10, 0), kLog, "no fault"},
      {"logarithmic scale across 0", scale(TScaleMode::scLog, 10, -1000), kLog, "no fault"},
      {"logarithmic scale of negative frequencies", scale(TScaleMode::scLog, -1000, -10), kLog,
       "no fault"},
      {"empty range", scale(TScaleMode::scLog, 10, 10),
       "Frequenz: Der Bereich ist leer (von = bis).", "no fault"},
      {"OP with f(g) of 0",
       [](TCircuitModel& m) {
         m.Parts[2] = Op(1, 2, 2, 1E7, 0);
         m.Parts[2].Nr = 1;
         m.Parts[++m.PartCount] = R(2, 0, 1000);
       },
       "f(g) von OP1 ist 0; erlaubt ist jeder andere Wert.", "no fault"},
      {"tiny resistor", [](TCircuitModel& m) { m.Parts[1].Value = 1e-300; }, "", "no fault"},
  };
  for (const Case& c : cases) {
    TModelPtr model = LowPass();
    c.change(*model);
    TRecordingSink sink;
    EXPECT_EQ(FaultOf([&] { Calculate(*model, sink); }), c.fault) << c.what;
    const std::string reported =
        *c.mistake ? "Fehler bei der Berechnung!\n" + std::string(c.mistake) + ";" : "";
    EXPECT_EQ(sink.texts, reported) << c.what;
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
    EXPECT_EQ(sink.texts,
              c.expected == singular
                  ? "Fehler bei der Berechnung!\nDie Gleichungen sind singulär bei Knoten 3.;"
                  : "")
        << c.what;
    EXPECT_EQ(c.model->Parts[3].Value, 1e-9) << c.what;
    EXPECT_EQ(c.model->VarCount, c.model->NewVarCount) << c.what;
  }
}

// Regression: a network singular for its values alone (R3 < 0 cancels R1 and R2 at node 2, a
// capacitor of 0 leaves node 3 without a term) was only "Fehler bei der Berechnung!". The node
// whose pivot vanishes is named, for the curves and for the roots alone.
TEST(CalculateFailure, SingularNetworkDidNotSayWhere) {
  std::vector<TCircuitCase<std::string>> cases;
  cases.push_back({"cancelling resistors",
                   Circuit({R(1, 2, 1000), R(2, 0, 1000), R(2, 0, -500)}, 1, {2}), "2"});
  cases.push_back({"open output", Circuit({R(1, 2, 1000), R(2, 0, 1000), C(2, 3, 0)}, 1, {3}),
                   "3"});
  cases.push_back({"behind a follower",
                   Circuit({R(1, 2, 1000), Op(2, 3, 3, 1E6, 10), R(3, 4, 1000), R(4, 0, 1000),
                            R(4, 0, -500)},
                           1, {3, 4}),
                   "4"});
  for (const auto& c : cases) {
    const std::string expected =
        "Fehler bei der Berechnung!\nDie Gleichungen sind singulär bei Knoten " + c.expected + ".;";
    TRecordingSink sweep, roots;
    EXPECT_FALSE(Calculate(*c.model, sweep)) << c.what;
    EXPECT_EQ(sweep.texts, expected) << c.what;
    EXPECT_FALSE(CalculateRoots(*c.model, roots)) << c.what;
    EXPECT_EQ(roots.texts, expected) << c.what;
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
// the calculation at the zero value. The circuits come from file text.
TEST(CalculateFailure, ZeroResistorOrCoilTouchingNoUnknownWasComputed) {
  const auto divider = [](const std::string& extra) {
    return "[Global]\nPartCount=3\nInputNode=1\nOutputNode=2\n"
           "[Part01]\nType=0\nNodeP=1\nNodeN=2\nValue=1000\n"
           "[Part02]\nType=0\nNodeP=2\nNodeN=0\nValue=1000\n[Part03]\n" +
           extra;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* text;
  };
  // The file gives the parts no number: each is number 1.
  const std::string resistor =
      "Fehler bei der Berechnung!\nR1 hat den Wert 0; erlaubt ist jeder andere Wert.;";
  const std::string coil =
      "Fehler bei der Berechnung!\nL1 hat den Wert 0; erlaubt ist jeder andere Wert.;";
  const Case cases[] = {
      {"resistor from the input to ground", divider("Type=0\nNodeP=1\nNodeN=0\nValue=0\n"),
       resistor.c_str()},
      {"coil from ground to the input", divider("Type=1\nNodeP=0\nNodeN=1\nValue=0\n"),
       coil.c_str()},
      {"resistor with both ends on the input", divider("Type=0\nNodeP=1\nNodeN=1\nValue=0\n"),
       resistor.c_str()},
      {"coil with both ends on ground", divider("Type=1\nNodeP=0\nNodeN=0\nValue=0\n"),
       coil.c_str()},
      {"capacitor of 0 from the input to ground", divider("Type=2\nNodeP=1\nNodeN=0\nValue=0\n"),
       ""},
  };
  for (const Case& c : cases) {
    TModelPtr model = std::make_unique<TCircuitModel>();
    ReadCircuit(TIniFile::FromBytes(c.file), *model);
    ASSERT_EQ(model->PartCount, 3) << c.what;
    TRecordingSink sink;
    bool solved = false;
    EXPECT_EQ(FaultOf([&] { solved = Calculate(*model, sink); }), "no fault") << c.what;
    EXPECT_EQ(solved, *c.text == 0) << c.what;
    EXPECT_EQ(sink.texts, c.text) << c.what;
  }
}

}  // namespace
