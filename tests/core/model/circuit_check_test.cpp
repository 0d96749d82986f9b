/*
 * Drives CheckCircuit and NodeWarning with small circuits built in memory and with three fixtures
 * from disk. The tables hold functions that build a circuit, not circuits, so a row's model is
 * made when its turn comes and a change in one row cannot reach another. A mistake is compared by
 * its whole German text and its field, so rewording a message means changing the table too. Valid
 * circuits must give no mistake, and the circuits for the warning must pass the check first.
 */
#include "core/model/circuit_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/core/circuit_builder.h"

// The check before a calculation names each mistake, with the nodes and parts concerned and the
// field where it is mended, and lets every circuit through that the calculation accepts.

namespace {

namespace fs = std::filesystem;

// The valid base circuit. Rows that change it rely on its positions: Parts[1] is the resistor,
// Parts[2] the capacitor, node 1 the input and node 2 the only output.
TModelPtr LowPass() { return Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2}); }

// One faulty circuit and the answer expected for it. The label in what appears only in failure
// messages; circuit is called once, inside the loop of the test.
struct TMistakeCase {
  const char* what;
  std::function<TModelPtr()> circuit;
  const char* text;
  TCheckField field;
};

// The low-pass with one change.
std::function<TModelPtr()> LowPassWith(std::function<void(TCircuitModel&)> change) {
  // The change is captured by value because the returned function runs long after the argument is
  // gone. Each call starts from a new low-pass, so the change is never applied twice to one model.
  return [change] {
    TModelPtr model = LowPass();
    change(*model);
    return model;
  };
}

// Builds a circuit from parts taken over exactly as given, numbers included, so a row decides
// itself which names such as OP1 or R2 the message will contain. Input 1 and output 2 are the
// defaults; rows whose output lies elsewhere pass both.
std::function<TModelPtr()> Parts(std::initializer_list<TPart> parts, int in = 1,
                                 std::initializer_list<int> outs = {2}) {
  // An initializer_list does not own its elements, and they are gone once the call's full
  // expression ends. The returned function runs later, so it has to capture these vectors, not the
  // lists.
  const std::vector<TPart> list(parts);
  const std::vector<int> outputs(outs);
  return [=] {
    TModelPtr model = Circuit({}, in, {});
    // Parts and outputs are counted from 1: raising the count first puts the first entry in slot
    // 1, and the count stays the index of the last one.
    for (const TPart& part : list) model->Parts[++model->PartCount] = part;
    for (int node : outputs) model->OutNodes[++model->ONodeCount] = node;
    return model;
  };
}

// Changes its own copy, so a shared part such as r1 keeps its number when it is used in several
// rows.
TPart Numbered(TPart part, int nr) {
  part.Nr = nr;
  return part;
}

TEST(CircuitCheck, EachMistakeNamesItsNodesOrParts) {
  using F = TCheckField;
  // Puts another frequency range into the otherwise valid low-pass, so the range is all there is
  // to report. The field follows the end to be mended: 0 to 100 points to FreqFrom, 10 to -100 to
  // FreqTo, and the empty range 100 to 100 to FreqTo as well.
  const auto scale = [](TScaleMode mode, double from, double to) {
    return LowPassWith([=](TCircuitModel& m) { m.ScFreq = {true, mode, from, to}; });
  };
  // Together these two make a valid low-pass on nodes 0, 1 and 2, so in the rows that add to them
  // the further parts cause the mistake.
  const TPart r1 = Numbered(R(1, 2, 1000), 1), c1 = Numbered(C(2, 0, 1e-7), 1);
  // Gaps and islands are different mistakes. With parts on nodes 0, 1, 2 and 4, number 3 is
  // missing below the highest one, which is a gap. A resistor from 3 to 4 leaves no gap, but no
  // path leads from it to node 0 or the input, so both nodes are named. An op-amp input makes no
  // such path either: in the row with Op(3, 4, 4) node 4 is held by its resistor to ground and
  // only node 3 is reported.
  const TMistakeCase cases[] = {
      {"no parts", Parts({}), "Die Schaltung enthält keine Bauteile.", F::Parts},
      {"input at node 0", LowPassWith([](TCircuitModel& m) { m.InNode = 0; }),
       "Der Eingang kann nicht Knoten 0 sein.", F::Input},
      {"input no part touches", LowPassWith([](TCircuitModel& m) { m.InNode = 7; }),
       "Der Eingang, Knoten 7, ist mit keinem Bauteil verbunden.", F::Input},
      {"no output", LowPassWith([](TCircuitModel& m) { m.ONodeCount = 0; }),
       "Es ist kein Ausgang angegeben.", F::Outputs},
      {"output at the input", LowPassWith([](TCircuitModel& m) { m.OutNodes[1] = 1; }),
       "Der Ausgang Knoten 1 ist zugleich der Eingang.", F::Outputs},
      {"output at node 0", LowPassWith([](TCircuitModel& m) { m.OutNodes[1] = 0; }),
       "Knoten 0 ist der Bezug und kann kein Ausgang sein.", F::Outputs},
      {"second output no part touches",
       LowPassWith([](TCircuitModel& m) { m.OutNodes[++m.ONodeCount] = 9; }),
       "Der Ausgang Knoten 9 ist mit keinem Bauteil verbunden.", F::Outputs},
      {"a gap in the numbers", Parts({r1, c1, Numbered(R(4, 0, 1), 2)}),
       "Knoten 3 ist mit keinem Bauteil verbunden; die Knoten sind von 1 an lückenlos zu "
       "nummerieren.",
       F::Parts},
      {"two gaps", Parts({r1, c1, Numbered(R(5, 0, 1), 2)}),
       "Knoten 3 und 4 sind mit keinem Bauteil verbunden; die Knoten sind von 1 an lückenlos zu "
       "nummerieren.",
       F::Parts},
      {"an island of two nodes", Parts({r1, c1, Numbered(R(3, 4, 1), 2)}),
       "Knoten 3 und 4 haben keine Verbindung zu Knoten 0 oder zum Eingang.", F::Parts},
      {"an island of three nodes",
       Parts({r1, c1, Numbered(R(3, 4, 1), 2), Numbered(C(4, 5, 1), 2)}),
       "Knoten 3, 4 und 5 haben keine Verbindung zu Knoten 0 oder zum Eingang.", F::Parts},
      {"a node only an OP input touches",
       Parts({r1, Numbered(R(2, 0, 1000), 2), Numbered(Op(3, 4, 4), 1), Numbered(R(4, 0, 1), 3)}),
       "Knoten 3 hat keine Verbindung zu Knoten 0 oder zum Eingang.", F::Parts},
      {"OP output at node 0", Parts({r1, c1, Numbered(Op(2, 0, 0), 1)}),
       "Der Ausgang von OP1 liegt an Knoten 0.", F::Parts},
      {"OP output at the input", Parts({r1, c1, Numbered(Op(2, 0, 1), 1)}),
       "Der Ausgang von OP1 liegt am Eingang.", F::Parts},
      {"two OPs on one node",
       Parts({r1, c1, Numbered(Op(2, 0, 3), 1), Numbered(Op(2, 3, 3), 2)}, 1, {3}),
       "OP1 und OP2 treiben beide Knoten 3.", F::Parts},
      {"node beyond 25", LowPassWith([](TCircuitModel& m) { m.Parts[2].KnP = 26; }),
       "C1 hat einen Knoten außerhalb von 0 bis 25.", F::Parts},
      {"resistor of 0", LowPassWith([](TCircuitModel& m) { m.Parts[1].Value = 0; }),
       "R1 hat den Wert 0; erlaubt ist jeder andere Wert.", F::Parts},
      {"coil of 0", Parts({r1, Numbered(L(2, 0, 0), 1)}),
       "L1 hat den Wert 0; erlaubt ist jeder andere Wert.", F::Parts},
      {"variable value of 0", LowPassWith([](TCircuitModel& m) {
         // The resistor itself keeps 1000 and the first variable value, 5, is allowed; only the
         // second one is 0. This gives a text of its own, apart from that for a part whose Value
         // is 0.
         MakeVariable(m, 1, {5, 0});
       }),
       "Ein variabler Wert von R1 ist 0; erlaubt ist jeder andere Wert.", F::Parts},
      {"f(g) of 0", Parts({r1, c1, Numbered(Op(2, 3, 3, 1E7, 0), 1)}, 1, {3}),
       "f(g) von OP1 ist 0; erlaubt ist jeder andere Wert.", F::Parts},
      {"empty range", scale(TScaleMode::scLog, 100, 100),
       "Frequenz: Der Bereich ist leer (von = bis).", F::FreqTo},
      {"linear from 0 Hz", scale(TScaleMode::scLin, 0, 100),
       "Frequenz: Bei 0 Hz kann nicht gerechnet werden.", F::FreqFrom},
      {"logarithmic from 0 Hz", scale(TScaleMode::scLog, 0, 100),
       "Frequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.", F::FreqFrom},
      {"logarithmic to below 0 Hz", scale(TScaleMode::scLog, 10, -100),
       "Frequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.", F::FreqTo},
  };
  for (const TMistakeCase& c : cases) {
    const TModelPtr model = c.circuit();
    const auto mistake = CheckCircuit(*model);
    // Has to be an ASSERT: the next lines dereference the mistake, which an empty optional does
    // not allow.
    ASSERT_TRUE(mistake.has_value()) << c.what;
    EXPECT_EQ(mistake->text, c.text) << c.what;
    EXPECT_EQ(mistake->field, c.field) << c.what;
  }
}

// Circuits the calculation accepts pass: the fixtures, a capacitor of 0, a part whose ends sit
// on one node, a falling range, an inverting amplifier.
TEST(CircuitCheck, ValidCircuitsPass) {
  for (const char* name : {"tiefpass.nwd", "sallen_key.nwd", "worst.nwd"}) {
    TCircuitModel model;
    // Ends the test when a fixture does not load, since the check would otherwise judge a model
    // that is not the fixture's circuit.
    ASSERT_EQ(LoadCircuit((fs::path(TARVOLIN_FIXTURES) / name).string(), model),
              TLoadResult::Loaded);
    EXPECT_FALSE(CheckCircuit(model).has_value()) << name;
  }
  // A capacitor of 0 is an open circuit and passes, unlike a resistor or coil of 0. In the
  // amplifier the op-amp has its positive input at ground, node 2 between the two resistors as its
  // negative input and node 3 as its output.
  const std::function<TModelPtr()> valid[] = {
      LowPassWith([](TCircuitModel& m) { m.Parts[2].Value = 0; }),
      LowPassWith([](TCircuitModel& m) { m.Parts[m.PartCount += 1] = C(2, 2, 1e-9); }),
      LowPassWith([](TCircuitModel& m) {
        // Only equal ends make a range empty; from 100 kHz down to 10 Hz is accepted.
        m.ScFreq = {true, TScaleMode::scLog, 1e5, 10};
      }),
      Parts({R(1, 2, 1000), R(2, 3, 10000), Op(0, 2, 3)}, 1, {3}),
  };
  for (const auto& circuit : valid) {
    const TModelPtr model = circuit();
    const auto mistake = CheckCircuit(*model);
    // The streamed text is evaluated only when the expectation fails, so the optional is
    // dereferenced only when it holds a mistake.
    EXPECT_FALSE(mistake.has_value()) << mistake->text;
  }
}

// A node that one part's terminal alone touches is warned of, also as an output, where the
// curve is only the neighbour's; an op-amp's output drives its node and the input its source.
TEST(CircuitCheck, NodeWithOneConnectionIsWarnedOf) {
  // An empty warning means that none is expected. In the row with two ends, nodes 3 and 4 are each
  // touched by one resistor, which gives the plural text. The buffer's node 3 has no other part on
  // it, yet it passes because the op-amp drives it.
  const struct {
    const char* what;
    std::function<TModelPtr()> circuit;
    const char* warning;
  } cases[] = {
      {"the low-pass", Parts({R(1, 2, 1000), C(2, 0, 1e-7)}), ""},
      {"a dangling output",
       Parts({R(1, 2, 1000), C(2, 0, 1e-7), R(2, 3, 1000)}, 1, {3}),
       "Achtung: Knoten 3 hat nur eine Verbindung."},
      {"two ends", Parts({R(1, 2, 1000), C(2, 0, 1e-7), R(2, 3, 1), R(2, 4, 1)}),
       "Achtung: Knoten 3 und 4 haben nur eine Verbindung."},
      {"the input, with its source and one part", Parts({R(1, 2, 1000), R(2, 0, 1000)}), ""},
      {"a buffer's output", Parts({R(1, 2, 1000), R(2, 0, 1000), Op(2, 3, 3)}, 1, {3}), ""},
  };
  for (const auto& c : cases) {
    const TModelPtr model = c.circuit();
    // A single connection is no mistake: the check must accept these circuits, and only
    // NodeWarning speaks of the node.
    ASSERT_FALSE(CheckCircuit(*model).has_value()) << c.what;
    EXPECT_EQ(NodeWarning(*model), c.warning) << c.what;
  }
}

}  // namespace
