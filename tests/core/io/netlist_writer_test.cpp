#include "core/io/netlist_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/noise_sources.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_reader.h"
#include "core/io/spice_number.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"

namespace {

TEST(NetlistText, LowPassAsLines) {
  EXPECT_EQ(NetlistText(*LoadFixture("tiefpass.nwd")),
            "Tiefpass\n"
            "* Eingang: 1\n"
            "* Ausgänge: 2\n"
            "R1 1 2 1k\n"
            "C1 2 0 100n\n"
            ".ac dec 125 10 100k\n");
}

// Every fixture reads back from both texts as the same circuit, values bit for bit; the
// display settings, which no netlist holds, are those of a new circuit in the fixtures.
class NetlistRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(NetlistRoundTrip, GivesTheSameCircuit) {
  const TModelPtr model = LoadFixture(GetParam());
  const TCircuitState& circuit = *model;
  for (const std::string& text : {NetlistText(circuit), SpiceNetlist(circuit, "x-ac.txt")}) {
    const TNetlistRead read = ReadNetlist(text, NewCircuitState());
    ASSERT_TRUE(read.Errors.empty()) << read.Errors[0].Text;
    EXPECT_EQ(read.Circuit, circuit) << text;
    EXPECT_TRUE(read.InputGiven && read.OutputsGiven);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NetlistRoundTrip,
                         ::testing::Values("tiefpass.nwd", "sallen_key.nwd", "worst.nwd"),
                         TCaseName());

TEST(NetlistText, RangeAsAnAcLine) {
  struct Case {
    TScale scale;
    std::string lines;
  };
  const char* note =
      "* Hinweis: Tarvolin teilt den Bereich in 500 gleiche Schritte; das ist keine ganze Zahl "
      "von\n* Punkten je Dekade, ngspice rechnet daher an anderen Frequenzen.\n";
  const Case cases[] = {
      {{true, TScaleMode::scLin, 0, 20E3}, ".ac lin 501 0 20k\n"},
      {{true, TScaleMode::scLog, 10, 100E3}, ".ac dec 125 10 100k\n"},
      {{true, TScaleMode::scdB, 1, 1E6}, ".ac dec 83 1 1MEG\n" + std::string(note)},
      {{true, TScaleMode::scLog, 2, 2E5}, ".ac dec 100 2 200k\n"},
      {{true, TScaleMode::scLog, 10, 50E3}, ".ac dec 135 10 50k\n" + std::string(note)},
      {{true, TScaleMode::scLog, 10, 10}, ".ac dec 1 10 10\n" + std::string(note)},
  };
  for (const Case& c : cases) {
    TCircuitState circuit = NewCircuitState();
    circuit.ScFreq = c.scale;
    const std::string text = NetlistText(circuit);
    EXPECT_EQ(text.substr(text.find(".ac")), c.lines) << c.scale.SBeg << " " << c.scale.SEnd;
  }
}

// Parts of the same name (the part dialog lets a number repeat) get names of their own, so that
// the text reads back; the repeated one takes the next free number.
TEST(NetlistText, PartsOfTheSameNameStayApart) {
  const TModelPtr model = Circuit({R(1, 2, 1E3), R(2, 0, 2E3), C(2, 0, 1E-9)}, 1, {2});
  for (int i = 1; i <= 3; ++i) model->Parts[i].Nr = 1;
  MakeVariable(*model, 2, {3E3});
  const std::string text = NetlistText(*model);
  EXPECT_NE(text.find("\nR1 1 2 1k\nR1_2 2 0 2k\nC1 2 0 1n\n* Variabel: R1_2 = 3k\n"),
            std::string::npos)
      << text;
  const TNetlistRead read = ReadNetlist(text, NewCircuitState());
  ASSERT_TRUE(read.Errors.empty()) << read.Errors[0].Text;
  EXPECT_EQ(read.Circuit.Parts[2].Nr, 2);
  EXPECT_EQ(read.Circuit.Parts[2].Value, 2E3);
  EXPECT_EQ(read.Circuit.VarNdx, 2);
}

// The simulator's part: source, outputs, model and one block per variant; a variable op-amp
// changes its gain inside its subcircuit.
TEST(SpiceNetlist, SimulatesEveryVariant) {
  const TModelPtr model =
      Circuit({R(1, 2, 1E3), R(3, 0, 1E3), Op(2, 3, 3, 1E5, 10)}, 1, {3, 2});
  model->Parts[3].Nr = 1;
  MakeVariable(*model, 3, {1E4, 1E6});
  const std::string text = SpiceNetlist(*model, "v-ac.txt");
  EXPECT_NE(text.find("\nVIN 1 0 AC 1\n.print ac v(3) v(2)\n" + OpAmpSubcircuit() +
                      ".control\noption noopac\nset wr_singlescale\nset wr_vecnames\n"
                      "option numdgt=17\nac dec 125 10 100k\nwrdata v-ac.txt v(3) v(2)\n"
                      "set appendwrite\nforeach wert 10k 1MEG\n"
                      "  alter @g.xop1.g1[gain] = $wert\n  ac dec 125 10 100k\n"
                      "  wrdata v-ac.txt v(3) v(2)\nend\n.endc\n.end\n"),
            std::string::npos)
      << text;
}

// An OP with input noise takes the noisy model with EN= and IN=, beside a quiet one on the plain
// model; the temperature goes out as .temp and 4kT at it as the parameter kt4; all of it reads
// back as the same circuit, and a variable noisy OP changes the gain of its e_n as well.
TEST(SpiceNetlist, NoisyOpAmpsAndTemperatureRoundTrip) {
  TModelPtr model = Circuit({R(1, 2, 1E3), R(3, 0, 1E3), Op(2, 3, 3, 1E5, 10),
                             Op(3, 4, 4, 1E6, 20)},
                            1, {4});
  model->Parts[3].NoiseVoltage = 4.5E-9;
  model->Parts[3].NoiseCurrent = 0.5E-12;
  model->Noise.Temperature = 85;
  MakeVariable(*model, 3, {1E4});
  const TCircuitState& circuit = *model;
  const std::string text = SpiceNetlist(circuit, "n-ac.txt");
  for (const char* line :
       {"\nXOP1 2 3 3 OPAMPN A=100k FG=10 EN=4.5n IN=500f\n", "\nXOP2 3 4 4 OPAMP A=1MEG FG=20\n",
        "\n.temp 85\n",
        "\n  alter @g.xop1.g1[gain] = $wert\n  alter @g.xop1.g2[gain] = $wert\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_NE(text.find(OpAmpSubcircuit()), std::string::npos);
  EXPECT_NE(text.find(NoisyOpAmpSubcircuit()), std::string::npos);
  const std::size_t kt4 = text.find("\n.param kt4=");
  ASSERT_NE(kt4, std::string::npos) << text;
  double fourKT = 0;
  const std::size_t value = kt4 + 12;
  ASSERT_TRUE(ReadSpiceNumber(text.substr(value, text.find('\n', value) - value), fourKT));
  EXPECT_EQ(fourKT, FourKT(85));
  for (const std::string& netlist : {NetlistText(circuit), text}) {
    const TNetlistRead read = ReadNetlist(netlist, NewCircuitState());
    ASSERT_TRUE(read.Errors.empty()) << read.Errors[0].Text;
    EXPECT_EQ(read.Circuit, circuit) << netlist;
  }
}

// A simulator sweeps upwards only: a falling range is exported as the rising one with the same
// points, while the panel's text keeps the direction the circuit has.
TEST(SpiceNetlist, FallingRangeIsExportedRising) {
  struct Case {
    TScale scale;
    const char* sweep;
  };
  const Case cases[] = {{{true, TScaleMode::scLog, 100E3, 10}, "ac dec 125 10 100k\n"},
                        {{true, TScaleMode::scLin, 20E3, 10}, "ac lin 501 10 20k\n"}};
  for (const Case& c : cases) {
    const TModelPtr model = Circuit({R(1, 2, 1E3), C(2, 0, 1E-9)}, 1, {2});
    model->ScFreq = c.scale;
    const std::string spice = SpiceNetlist(*model, "x-ac.txt");
    EXPECT_NE(spice.find("\n." + std::string(c.sweep)), std::string::npos) << spice;
    EXPECT_NE(spice.find("\n" + std::string(c.sweep) + "wrdata"), std::string::npos) << spice;
    const TNetlistRead read = ReadNetlist(NetlistText(*model), NewCircuitState());
    ASSERT_TRUE(read.Errors.empty()) << read.Errors[0].Text;
    EXPECT_EQ(read.Circuit.ScFreq.SBeg, c.scale.SBeg);
    EXPECT_EQ(read.Circuit.ScFreq.SEnd, c.scale.SEnd);
  }
}

}  // namespace
