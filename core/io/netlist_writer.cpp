/*
 * Builds netlist text in two layers. NetlistText writes the lines that describe the circuit, from
 * title to sweep; SpiceNetlist calls it on a copy and appends the source, the print line, the
 * subcircuits in use and the control block. SpiceNames runs once for each layer and depends on the
 * parts and their order alone, so part lines and alter commands name the same devices. Parts,
 * output nodes and variable values are counted from 1, the list of names from 0.
 */
#include "core/io/netlist_writer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "core/analysis/noise_sources.h"
#include "core/base/messages.h"
#include "core/base/text_scan.h"
#include "core/io/netlist_messages.h"
#include "core/io/spice_number.h"

namespace {

bool IsOp(const TPart& part) { return part.Typ == TPartType::ptOP; }

// One density above zero is enough; PartLine leaves the other out, and the subcircuit's default of
// 0 applies.
bool IsNoisyOp(const TPart& part) {
  return IsOp(part) && (part.NoiseVoltage > 0 || part.NoiseCurrent > 0);
}

bool AnyPart(const TCircuitState& circuit, bool (*test)(const TPart&)) {
  const auto parts = circuit.Parts.begin();  // Parts[1] first
  return std::any_of(parts, parts + circuit.PartCount, test);
}

// Each part's name in the netlist, unique without regard to letter case.
std::vector<std::string> SpiceNames(const TCircuitState& circuit) {
  std::vector<std::string> names;
  std::set<std::string> used;
  for (int i = 1; i <= circuit.PartCount; ++i) {
    const TPart& part = circuit.Parts[i];
    std::string name = (IsOp(part) ? "X" : "") + PartName(part);
    // insert reports false for a name already taken: if parts 1 and 3 are both R1, the first keeps
    // its name and the other becomes R1_3.
    if (!used.insert(AsciiLower(name)).second) {
      name += "_" + std::to_string(i);
      used.insert(AsciiLower(name));
    }
    names.push_back(name);
  }
  return names;
}

std::string PartLine(const TPart& part, const std::string& name) {
  std::string line = name + " " + std::to_string(part.KnP) + " " + std::to_string(part.KnN) + " ";
  if (IsOp(part)) {
    line += std::to_string(part.KnO) + (IsNoisyOp(part) ? " OPAMPN" : " OPAMP") +
            " A=" + SpiceNumberText(part.Value) + " FG=" + SpiceNumberText(part.Freq);
    if (part.NoiseVoltage > 0) line += " EN=" + SpiceNumberText(part.NoiseVoltage);
    if (part.NoiseCurrent > 0) line += " IN=" + SpiceNumberText(part.NoiseCurrent);
  } else {
    line += SpiceNumberText(part.Value);
  }
  return part.Desc.empty() ? line : line + " ; " + part.Desc;
}

// The sweep as an ac command ("ac dec 125 10 100k"). uneven: the points of the logarithmic scale
// are no whole number per decade, so the simulator's points lie elsewhere.
struct TSweep {
  std::string command;
  bool uneven;
};

TSweep Sweep(const TScale& scale) {
  const std::string range = " " + SpiceNumberText(scale.SBeg) + " " + SpiceNumberText(scale.SEnd);
  // A linear sweep is given by its total of points, and kNPkt steps have kNPkt + 1 of them.
  if (scale.Mode == TScaleMode::scLin) return {"ac lin " + std::to_string(kNPkt + 1) + range, false};
  constexpr double kMostPerDecade = 1E9;
  // From 10 to 100k there are 4 decades, so this is kNPkt / 4; from 10 to 20k there are about 3.3,
  // which gives no whole number.
  const double perDecade = kNPkt / std::log10(scale.SEnd / scale.SBeg);
  // Equal ends make the logarithm 0 and the quotient infinite; 1 is used instead and the sweep
  // counts as uneven. The clamp keeps the cast to long in range.
  const double whole = std::isfinite(perDecade) ? std::clamp(std::round(perDecade), 1.0, kMostPerDecade)
                                                : 1.0;
  // The relative tolerance absorbs the rounding of log10, which could otherwise mark a whole
  // number as uneven.
  const bool even = std::abs(perDecade - whole) <= 1E-9 * whole;
  return {"ac dec " + std::to_string(static_cast<long>(whole)) + range, !even};
}

// The output nodes, each between `before` and `after`, the first without `separator`.
std::string Outputs(const TCircuitState& circuit, const char* separator, const char* before,
                    const char* after) {
  std::string text;
  for (int o = 1; o <= circuit.ONodeCount; ++o) {
    text += (o > 1 ? separator : "") + std::string(before) + std::to_string(circuit.OutNodes[o]) +
            after;
  }
  return text;
}

// Each voltage brings its own leading space, so the result can directly follow a command or a file
// name.
std::string OutputVoltages(const TCircuitState& circuit) { return Outputs(circuit, "", " v(", ")"); }

// Must hold before Parts[VarNdx] or names[VarNdx - 1] is read.
bool HasVariable(const TCircuitState& circuit) {
  return circuit.VarNdx >= 1 && circuit.VarNdx <= circuit.PartCount;
}

// The alter commands that set the variable part to $wert: an operational amplifier's gain is the
// transconductance of its subcircuit's source into 1 Ω, and of the one that feeds e_n in.
std::string AlterCommands(const TCircuitState& circuit, const std::string& name) {
  const std::string lower = AsciiLower(name);
  const TPart& part = circuit.Parts[circuit.VarNdx];
  if (!IsOp(part)) return "  alter " + lower + " = $wert\n";
  std::string text = "  alter @g." + lower + ".g1[gain] = $wert\n";
  // The second source scales the input noise voltage by the same gain. Left at the old value, the
  // noise would no longer match the altered amplifier.
  if (IsNoisyOp(part)) text += "  alter @g." + lower + ".g2[gain] = $wert\n";
  return text;
}

std::string ControlBlock(const TCircuitState& circuit, const std::vector<std::string>& names,
                         const std::string& resultsFile) {
  const std::string sweep = Sweep(circuit.ScFreq).command;
  const std::string write = "wrdata " + resultsFile + OutputVoltages(circuit) + "\n";
  // Without an operating point: a node that only capacitors join has none, and the circuit is
  // linear, so the small-signal results do not depend on it.
  std::string text =
      ".control\noption noopac\nset wr_singlescale\nset wr_vecnames\noption numdgt=17\n" +
      sweep + "\n" + write;
  // The sweep above has run with the values in the part lines; the loop adds one run for each
  // further value. appendwrite is set only after the first wrdata, so that one starts the file
  // afresh and the later ones add to it.
  if (HasVariable(circuit) && circuit.NewVarCount > 0) {
    text += "set appendwrite\nforeach wert";
    for (int n = 1; n <= circuit.NewVarCount; ++n) {
      text += " " + SpiceNumberText(circuit.VarValues[n]);
    }
    text += "\n" + AlterCommands(circuit, names[circuit.VarNdx - 1]) + "  " + sweep + "\n  " +
            write + "end\n";
  }
  return text + ".endc\n";
}

}  // namespace

std::string NetlistText(const TCircuitState& circuit) {
  const std::vector<std::string> names = SpiceNames(circuit);
  // Has to stay first, since the first line is read as the title; an empty description still
  // leaves its blank line.
  std::string text = circuit.Description + "\n";
  text += msg::kNetInputComment + std::to_string(circuit.InNode) + "\n";
  if (circuit.ONodeCount >= 1) {
    text += std::string(msg::kNetOutputsComment) + Outputs(circuit, ",", "", "") + "\n";
  }
  for (int i = 1; i <= circuit.PartCount; ++i) {
    text += PartLine(circuit.Parts[i], names[i - 1]) + "\n";
  }
  if (HasVariable(circuit)) {
    text += msg::kNetVariableComment + names[circuit.VarNdx - 1] + " =";
    for (int n = 1; n <= circuit.NewVarCount; ++n) {
      text += " " + SpiceNumberText(circuit.VarValues[n]);
    }
    text += "\n";
  }
  const TSweep sweep = Sweep(circuit.ScFreq);
  // Sweep returns the command without a dot, so that it serves both here and inside the control
  // block.
  text += "." + sweep.command + "\n";
  if (circuit.Noise != TNoiseSettings{}) {
    text += ".temp " + SpiceNumberText(circuit.Noise.Temperature) + "\n";
  }
  if (sweep.uneven) text += msg::kNetUnevenDecades;
  return text;
}

std::string SpiceNetlist(const TCircuitState& state, const std::string& resultsFile) {
  // A simulator sweeps upwards only; the same points the other way round give the same results.
  TCircuitState circuit = state;
  // Refers into the copy, so the swap reaches the .ac line and the control block alike.
  TScale& range = circuit.ScFreq;
  if (range.SBeg > range.SEnd) std::swap(range.SBeg, range.SEnd);
  std::string text = NetlistText(circuit) + "*\n" + msg::Format(msg::kNetSimulation, resultsFile);
  text += "VIN " + std::to_string(circuit.InNode) + " 0 AC 1\n";
  if (circuit.ONodeCount >= 1) text += ".print ac" + OutputVoltages(circuit) + "\n";
  // Tested apart from the noisy kind, as a circuit can hold both and each needs its own
  // definition.
  if (AnyPart(circuit, [](const TPart& p) { return IsOp(p) && !IsNoisyOp(p); })) {
    text += OpAmpSubcircuit();
  }
  if (AnyPart(circuit, IsNoisyOp)) {
    // kt4 must come from the same temperature as .temp, because the subcircuit sizes its resistors
    // by it.
    text += ".param kt4=" + SpiceNumberText(FourKT(circuit.Noise.Temperature)) + "\n" +
            NoisyOpAmpSubcircuit();
  }
  return text + ControlBlock(circuit, SpiceNames(circuit), resultsFile) + ".end\n";
}

const std::string& OpAmpSubcircuit() {
  // G1 drives its current into int, so the output has the sign of V+ − V−. With FG=10, C1 is about
  // 15.9 mF, whose reactance equals the 1 Ω at 10 Hz.
  static const std::string text =
      ".subckt OPAMP inp inn out params: A=100k FG=10\n"
      "G1 0 int inp inn {A}\n"
      "R1 int 0 1 noisy=0\n"
      "C1 int 0 {1/(6.283185307179586*FG)}\n"
      "E1 out 0 int 0 1\n"
      ".ends OPAMP\n";
  return text;
}

const std::string& NoisyOpAmpSubcircuit() {
  // RE's thermal voltage is sqrt(kt4·RE) = EN: at 27 °C, EN=10n gives about 6 kΩ. RP's voltage is
  // kt4/IN, which GP turns into IN by its factor IN²/kt4; GN and RN do the same at the other
  // input. A density of 0 selects a noiseless 1 Ω, which avoids a zero resistance or a division by
  // zero.
  static const std::string text =
      ".subckt OPAMPN inp inn out params: A=100k FG=10 EN=0 IN=0\n"
      "G1 0 int inp inn {A}\n"
      "R1 int 0 1 noisy=0\n"
      "C1 int 0 {1/(6.283185307179586*FG)}\n"
      "E1 out 0 int 0 1\n"
      "G2 0 int en 0 {A}\n"
      "RE en 0 {EN > 0 ? EN*EN/kt4 : 1} noisy={EN > 0 ? 1 : 0}\n"
      "GP inp 0 np 0 {IN > 0 ? IN*IN/kt4 : 0}\n"
      "RP np 0 {IN > 0 ? kt4/(IN*IN) : 1} noisy={IN > 0 ? 1 : 0}\n"
      "GN inn 0 nn 0 {IN > 0 ? IN*IN/kt4 : 0}\n"
      "RN nn 0 {IN > 0 ? kt4/(IN*IN) : 1} noisy={IN > 0 ? 1 : 0}\n"
      ".ends OPAMPN\n";
  return text;
}
