#include "core/io/netlist_reader.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "core/io/netlist_file.h"
#include "tests/core/circuit_builder.h"

namespace {

TNetlistRead Read(const std::string& text) { return ReadNetlist(text, NewCircuitState()); }

std::vector<std::string> Messages(const TNetlistRead& read) {
  std::vector<std::string> texts;
  for (const TNetlistError& error : read.Errors) texts.push_back(error.Text);
  return texts;
}

TPart Numbered(TPart part, int number, const char* desc = "") {
  part.Nr = number;
  part.Desc = desc;
  return part;
}

// The usual forms of hand-written netlists: words as node names, suffixes and unit letters,
// comments of every kind, a continuation line, any letter case, the source as the input and
// .print for the outputs. Nothing after .end counts.
TEST(ReadNetlist, HandWrittenLowPassReadsAsTheCircuitEnteredByHand) {
  const TNetlistRead read = Read(
      "RC-Tiefpass von Hand\n"
      "* ein Kommentar\n"
      "vin IN gnd dc 0 ac 1\n"
      "r1 in out 4.7kOhm ; Vorwiderstand\n"
      "\n"
      "C1 OUT 0 $ Kondensator\n"
      "+ 100nF\n"
      ".options noacct\n"
      ".ac DEC 10 10 100K\n"
      ".print ac vdb(out) vp(out)\n"
      ".end\n"
      "R9 1 2 3\n");
  ASSERT_EQ(Messages(read), std::vector<std::string>{});
  const TCircuitState& c = read.Circuit;
  EXPECT_EQ(c.Description, "RC-Tiefpass von Hand");
  ASSERT_EQ(c.PartCount, 2);
  EXPECT_EQ(c.Parts[1], Numbered(R(1, 2, 4.7E3), 1, "Vorwiderstand"));
  EXPECT_EQ(c.Parts[2], Numbered(C(2, 0, 100E-9), 1, "Kondensator"));
  EXPECT_EQ(c.InNode, 1);
  EXPECT_EQ(c.ONodeCount, 1);
  EXPECT_EQ(c.OutNodes[1], 2);
  EXPECT_EQ(c.ScFreq, (TScale{true, TScaleMode::scLog, 10, 100E3}));
  EXPECT_EQ(read.NodeNames, (std::vector<TNodeName>{{"IN", 1}, {"out", 2}}));
  EXPECT_TRUE(read.InputGiven);
  EXPECT_TRUE(read.OutputsGiven);
}

// Words take the numbers the numbered nodes leave free, so this netlist is the Sallen-Key
// fixture; the op-amp's parameters may stand apart from "=" and after "params:".
TEST(ReadNetlist, WordsFillTheFreeNodeNumbers) {
  const TNetlistRead read = Read(
      "Sallen-Key-Tiefpass\n"
      "V1 1 0 AC 1 0\n"
      "R1 1 mid 10k\n"
      "R2 mid 3 10k\n"
      "C1 mid out 22n\n"
      "C2 3 0 10n\n"
      "XOP1 3 out out OPAMP PARAMS: A = 1MEG FG=10 ; Folger\n"
      "* Ausgänge: out\n"
      ".ac dec 100 10 1meg\n");
  ASSERT_EQ(Messages(read), std::vector<std::string>{});
  EXPECT_EQ(read.NodeNames, (std::vector<TNodeName>{{"mid", 2}, {"out", 4}}));
  EXPECT_EQ(read.Circuit, static_cast<const TCircuitState&>(*LoadFixture("sallen_key.nwd")));
}

// Names without a number, or with one another part of the type has, take the next after the
// highest; the variable part is found by its name as written.
TEST(ReadNetlist, PartsAreNumberedByTheirNames) {
  const TNetlistRead read = Read(
      "Nummern\n"
      "* Eingang: 1\n"
      "Rload 2 0 1k\n"
      "R5 1 2 1k\n"
      "xop1 3 2 4 opamp a=1e5 fg=10\n"
      "E1 5 0 4 0 1\n"
      "R05 4 3 1k\n"
      "RX 5 0 1k\n"
      "* Variabel: rload = 1k, 2.2k 4.7k\n");
  ASSERT_EQ(Messages(read), std::vector<std::string>{});
  const TCircuitState& c = read.Circuit;
  ASSERT_EQ(c.PartCount, 6);
  const int numbers[] = {6, 5, 1, 2, 7, 8};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(c.Parts[i].Nr, numbers[i - 1]) << i;
  EXPECT_EQ(c.VarNdx, 1);
  ASSERT_EQ(c.NewVarCount, 3);
  EXPECT_EQ(c.VarValues[3], 4.7E3);
  EXPECT_FALSE(read.OutputsGiven);
}

// A plain E source is an op-amp whose f(g) lies so far above the range that the result is the
// frequency-independent one: a non-inverting amplifier of gain 1 + 9k/1k with A = 100k.
TEST(ReadNetlist, VoltageControlledSourceIsAnOpAmpWithoutEffectInTheRange) {
  const TNetlistRead read = Read(
      "Nichtinvertierend\n"
      "Vin in 0 AC 1\n"
      "Rin in p 1k\n"
      "Rp p 0 1MEG\n"
      "E1 out 0 p n 100k\n"
      "R1 n 0 1k\n"
      "R2 out n 9k\n"
      ".plot ac v(out)\n"
      ".ac lin 11 1 1MEG\n");
  ASSERT_EQ(Messages(read), std::vector<std::string>{});
  auto model = std::make_unique<TCircuitModel>();
  static_cast<TCircuitState&>(*model) = read.Circuit;
  const TPart& op = model->Parts[3];
  EXPECT_EQ(op.Typ, TPartType::ptOP);
  EXPECT_EQ(op.Value, 100E3);
  EXPECT_EQ((std::vector<int>{op.KnP, op.KnN, op.KnO}), (std::vector<int>{2, 4, 3}));
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  const double a = 100E3, beta = 0.1, divider = 1E6 / (1E6 + 1E3);
  const std::complex<double> expected = divider * a / (1 + a * beta);
  for (const int k : {0, kNPkt / 2, kNPkt}) {
    const std::complex<double> h(model->Real[0].Data[k], model->Imag[0].Data[k]);
    EXPECT_NEAR(std::abs(h - expected) / std::abs(expected), 0, 1E-9) << model->Freq[k];
  }
}

// A text the page holds keeps what it does not name: input, outputs and range stay those of
// the circuit, and so do the display settings; a dB frequency scale stays one, as it sweeps
// like the logarithmic one.
TEST(ReadNetlist, WhatTheTextDoesNotNameStaysAsInTheBase) {
  TCircuitState base = NewCircuitState();
  base.InNode = 3;
  base.ONodeCount = 2;
  base.OutNodes[2] = 4;
  base.ScFreq = {false, TScaleMode::scdB, 1, 1E6};
  base.ScAmpl = {false, TScaleMode::scLin, 0, 2};
  base.CvFixWidth = 7;
  base.VarNdx = 1;
  base.NewVarCount = 1;

  const TNetlistRead kept = ReadNetlist("Neu\nR1 1 2 1k\n", base);
  ASSERT_EQ(Messages(kept), std::vector<std::string>{});
  TCircuitState expected = base;
  expected.Description = "Neu";
  expected.PartCount = 1;
  expected.Parts[1] = Numbered(R(1, 2, 1E3), 1);
  expected.VarNdx = 0;  // the text names no variable part
  expected.NewVarCount = 0;
  EXPECT_EQ(kept.Circuit, expected);

  const TNetlistRead named =
      ReadNetlist("Neu\n* Eingang: 2\n* Ausgänge: 1\nR1 1 2 1k\n.ac dec 5 10 20\n", base);
  ASSERT_EQ(Messages(named), std::vector<std::string>{});
  expected.InNode = 2;
  expected.ONodeCount = 1;
  expected.OutNodes[1] = 1;
  expected.ScFreq = {false, TScaleMode::scdB, 10, 20};
  EXPECT_EQ(named.Circuit, expected);
}

// Every line the program cannot represent is refused with its message, and nothing of the
// circuit is taken.
TEST(ReadNetlist, RefusesWhatItCannotRepresent) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> errors;
  };
  std::string fiftyOne = "Viele\n";
  for (int i = 1; i <= 51; ++i) fiftyOne += "R" + std::to_string(i) + " 1 0 1k\n";
  std::string twentySixNodes = "Knoten\n";
  for (int i = 1; i <= 26; ++i) twentySixNodes += "R" + std::to_string(i) + " n" + std::to_string(i) + " 0 1k\n";
  const Case cases[] = {
      {"node above 25", "T\nR1 1 2 1k\nC1 2 0 1n\nR2 2 30 1k\n",
       {"Zeile 4: Knoten 30 liegt über 25."}},
      {"transistor", "T\nQ1 1 2 0 bc547\n",
       {"Zeile 2: Der Transistor Q1 kann Tarvolin nicht darstellen (nur R, L, C, "
        "Operationsverstärker und eine Spannungsquelle)."}},
      {"diode and current source", "T\nD1 1 0 dmod\nI1 1 0 1m\n",
       {"Zeile 2: Die Diode D1 kann Tarvolin nicht darstellen (nur R, L, C, "
        "Operationsverstärker und eine Spannungsquelle).",
        "Zeile 3: Die Stromquelle I1 kann Tarvolin nicht darstellen (nur R, L, C, "
        "Operationsverstärker und eine Spannungsquelle)."}},
      {"second source", "T\nV1 1 0 AC 1\nV2 2 0 AC 1\nR1 1 2 1k\n",
       {"Zeile 3: Nur eine Spannungsquelle ist möglich: V2."}},
      {"source without AC", "T\nV1 1 0 DC 5\n",
       {"Zeile 2: Die Spannungsquelle V1 hat keinen AC-Wert."}},
      {"source between nodes", "T\nV1 1 2 AC 1\n",
       {"Zeile 2: Die Spannungsquelle V1 muss gegen Masse liegen."}},
      {"E with a polynomial", "T\nE1 3 0 POLY(1) 1 0 0 1\n",
       {"Zeile 2: E1: nur eine Spannungsquelle E mit fester Verstärkung kann Tarvolin "
        "darstellen."}},
      {"E output between nodes", "T\nE1 3 2 1 0 10\n",
       {"Zeile 2: Der Ausgang von E1 muss gegen Masse liegen."}},
      {"other subcircuit", "T\nX1 1 2 3 LM741\n.subckt LM741 a b c\nR1 a b 1k\n.ends\n",
       {"Zeile 2: Die Teilschaltung „LM741“ kann Tarvolin nicht darstellen.",
        "Zeile 3: Die Teilschaltung „LM741“ kann Tarvolin nicht darstellen."}},
      {"changed OPAMP model",
       "T\n.subckt OPAMP inp inn out params: A=100k FG=10\nG1 0 int inp inn {A}\nR1 int 0 2\n"
       "C1 int 0 {1/(6.283185307179586*FG)}\nE1 out 0 int 0 1\n.ends OPAMP\n",
       {"Zeile 2: Die Teilschaltung OPAMP weicht vom Modell des Programms ab."}},
      {"op-amp without FG", "T\nXOP1 1 2 3 OPAMP A=1MEG\n",
       {"Zeile 2: XOP1 braucht drei Knoten (+ Eingang, − Eingang, Ausgang), OPAMP, A= und FG=."}},
      {"51 parts", fiftyOne, {"Zeile 52: Mehr als 50 Bauteile."}},
      {"26 nodes", twentySixNodes, {"Zeile 27: Mehr als 25 Knoten."}},
      {"bad value", "T\nR1 1 2 1.2k5\nC1 2 0\n",
       {"Zeile 2: „1.2k5“ ist kein Wert.", "Zeile 3: C1 braucht zwei Knoten und einen Wert."}},
      {"310 digits before the point", "T\nC1 1 0 1" + std::string(309, '0') + "\n",
       {"Zeile 2: „1" + std::string(39, '0') + "…“ ist kein Wert."}},
      {"value beyond a double", "T\nC1 1 0 1e309\n", {"Zeile 2: „1e309“ ist kein Wert."}},
      {"resistor of milli ohms by M", "T\nR1 1 2 2.2M\n",
       {"Zeile 2: „2.2M“ ist für das Bauteil zu klein (M ist Milli; Mega: MEG)."}},
      {"marked resistor by M", "T\nR1 1 2 4M7\n",
       {"Zeile 2: „4M7“ ist für das Bauteil zu klein (M ist Milli; Mega: MEG)."}},
      {"capacitor below a femtofarad by M", "T\nC1 1 2 1e-13M\n",
       {"Zeile 2: „1e-13M“ ist für das Bauteil zu klein (M ist Milli; Mega: MEG)."}},
      {"negative ac range", "T\n.ac lin -5 -1k -1\n",
       {"Zeile 2: .ac braucht mindestens einen Punkt und Frequenzen über 0 Hz."}},
      {"ac without points", "T\n.ac dec 0 10 1k\n",
       {"Zeile 2: .ac braucht mindestens einen Punkt und Frequenzen über 0 Hz."}},
      {"ac from 0 Hz", "T\n.ac lin 11 0 1k\n",
       {"Zeile 2: .ac braucht mindestens einen Punkt und Frequenzen über 0 Hz."}},
      {"resistor parameter", "T\nR1 1 2 1k tc1=0.01\n",
       {"Zeile 2: „tc1=0.01“ kann Tarvolin nicht darstellen."}},
      {"same name twice", "T\nR1 1 2 1k\nr1 2 0 1k\n",
       {"Zeile 3: Der Name r1 kommt zweimal vor."}},
      {"same node twice", "T\nR1 2 2 1k\n", {"Zeile 2: R1: Mehrfachverwendung von Knoten."}},
      {"include", "T\n.include modelle.lib\n",
       {"Zeile 2: „.include“ kann Tarvolin nicht darstellen."}},
      {"differential output", "T\nR1 1 2 1k\n.print ac v(2,1)\n",
       {"Zeile 3: Der Ausgang v(2,1) muss gegen Masse liegen."}},
      {"five outputs", "T\nR1 1 2 1k\n* Ausgänge: 1,2,3,4,5\n", {"Zeile 3: Mehr als 4 Ausgänge."}},
      {"lone continuation", "T\n+ 1k\n", {"Zeile 2: Fortsetzungszeile ohne Zeile davor."}},
      {"unended control", "T\nR1 1 2 1k\n.control\nrun\n",
       {"Zeile 3: .control ist nicht abgeschlossen."}},
      {"unknown variable part", "T\nR1 1 2 1k\n* Variabel: R2 = 1k\n",
       {"Zeile 3: Das Bauteil R2 gibt es in der Netzliste nicht."}},
      {"bad ac line", "T\n.ac dec 10 10\n",
       {"Zeile 2: .ac braucht lin, dec oder oct, die Zahl der Punkte und zwei Frequenzen."}},
      {"input without node", "T\n* Eingang:\n", {"Zeile 2: „Eingang:“ braucht einen Knoten."}},
      {"input at ground", "T\nR1 1 2 1k\n* Eingang: gnd\n",
       {"Zeile 3: Der Eingang kann nicht Masse („gnd“) sein."}},
  };
  TCircuitState base = NewCircuitState();
  base.Description = "vorher";
  for (const Case& c : cases) {
    const TNetlistRead read = ReadNetlist(c.text, base);
    EXPECT_EQ(Messages(read), c.errors) << c.what;
    EXPECT_EQ(read.Circuit, base) << c.what;
    EXPECT_TRUE(read.NodeNames.empty()) << c.what;
    EXPECT_FALSE(read.InputGiven || read.OutputsGiven) << c.what;
  }
}

// Values marked as resistors are ("4k7", "2n2") mean what they mean in the part dialog; an "M"
// that SPICE reads as milli passes where the part stays sensible, and so does a lower-case "m".
TEST(ReadNetlist, MarkedValuesAndPlausibleMilli) {
  const TNetlistRead read = Read(
      "T\n* Eingang: 1\n* Ausgänge: 2\nR1 1 2 4k7\nC1 2 0 2n2\nL1 2 0 10M\nR2 2 0 1500M\n"
      "R3 2 0 2.2m\nC2 2 0 1M\n");
  ASSERT_TRUE(read.Errors.empty()) << read.Errors[0].Text;
  const auto& parts = read.Circuit.Parts;
  const std::vector<double> values = {parts[1].Value, parts[2].Value, parts[3].Value,
                                      parts[4].Value, parts[5].Value, parts[6].Value};
  EXPECT_EQ(values, (std::vector<double>{4.7E3, 2.2E-9, 10E-3, 1.5, 2.2E-3, 1E-3}));
}

// A line of a megabyte with a faulty word in every column gives one message, its word cut
// short; a screenful of such lines is listed and the rest counted.
TEST(ReadNetlist, LineOfManyBadWordsIsReportedOnce) {
  std::string line = "C1 1 0 1n";
  for (int i = 0; i < 100000; ++i) line += " w" + std::to_string(i);
  const std::string longWord(100000, 'x');
  const TNetlistRead read = Read("T\n" + line + "\nR1 1 2 " + longWord + "\n");
  EXPECT_EQ(Messages(read), (std::vector<std::string>{
                                "Zeile 2: „w0“ kann Tarvolin nicht darstellen.",
                                "Zeile 3: „" + longWord.substr(0, 40) + "…“ ist kein Wert."}));

  struct Case {
    int badLines;
    std::size_t shown;
    std::string last;
  };
  const Case cases[] = {{30, 30, "Zeile 31: „x“ ist kein Wert."},
                        {31, 31, "… und eine weitere Zeile"},
                        {5000, 31, "… und 4970 weitere Zeilen"}};
  for (const Case& c : cases) {
    std::string text = "T\n";
    for (int i = 1; i <= c.badLines; ++i) text += "R" + std::to_string(i) + " 1 2 x\n";
    const std::vector<std::string> lines = NetlistErrorLines(Read(text).Errors);
    ASSERT_EQ(lines.size(), c.shown) << c.badLines;
    EXPECT_EQ(lines[0], "Zeile 2: „x“ ist kein Wert.");
    EXPECT_EQ(lines.back(), c.last) << c.badLines;
  }
}

// Every line that cannot be read is listed, in line order, with the line a continuation
// belongs to; lines inside .control blocks and the program's own OPAMP model are passed over.
TEST(ReadNetlist, ListsEveryBadLineInOrder) {
  const TNetlistRead read = Read(
      "Fehler\n"
      "R1 1 2\n"
      "+ x1\n"
      ".control\n"
      "Q1 1 2 3\n"
      ".endc\n"
      "M1 1 2 3 4 nmos\n"
      "R2 2 40 1k\n");
  EXPECT_EQ(Messages(read),
            (std::vector<std::string>{
                "Zeile 2: „x1“ ist kein Wert.",
                "Zeile 7: Der Transistor M1 kann Tarvolin nicht darstellen (nur R, L, C, "
                "Operationsverstärker und eine Spannungsquelle).",
                "Zeile 8: Knoten 40 liegt über 25."}));
  std::vector<int> lines;
  for (const TNetlistError& error : read.Errors) lines.push_back(error.Line);
  EXPECT_EQ(lines, (std::vector<int>{2, 7, 8}));
}

}  // namespace
