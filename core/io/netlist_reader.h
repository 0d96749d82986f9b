#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/circuit_model.h"

// Reads a circuit from a SPICE netlist: the first line is the title (the description); R, L and
// C parts; an operational amplifier as "X<name> <+> <-> <out> OPAMP A=… FG=…" or as a voltage-
// controlled voltage source "E<name> <out> 0 <+> <-> <gain>"; the input as the one voltage source
// with an AC value or a comment "* Eingang: <node>"; the outputs from .print/.plot/.save v(…) or
// "* Ausgänge: <nodes>"; the variable part's values from "* Variabel: <name> = <values>"; the
// range from .ac. Comments (*, ; and $) and + continuation lines are read, letter case ignored,
// .control blocks and the writer's own OPAMP subcircuit passed over, everything after .end.
//
// Node names are numbers 0 … 25 or words; 0 and gnd are ground. Words take the lowest numbers
// that no numbered node has, in the order they first appear.

struct TNetlistError {
  int Line;          // 1-based line of the text
  std::string Text;  // "Zeile 4: Knoten 30 liegt über 25."
};

// A node named by a word and the number it got.
struct TNodeName {
  std::string Name;  // as first written
  int Node;

  bool operator==(const TNodeName&) const = default;
};

struct TNetlistRead {
  // The base circuit with what the text holds: description, parts and variable part always;
  // input, outputs and range where the text names them. The base alone when Errors is not empty.
  TCircuitState Circuit;
  // One for every line that cannot be read (the first thing found wrong in it), in line order.
  std::vector<TNetlistError> Errors;
  std::vector<TNodeName> NodeNames;
  bool InputGiven = false;
  bool OutputsGiven = false;
};

TNetlistRead ReadNetlist(std::string_view text, const TCircuitState& base);

// The errors as a reader of a screen takes them: the first kShownNetlistErrors texts and, for
// the others, one line that counts them.
inline constexpr std::size_t kShownNetlistErrors = 30;
std::vector<std::string> NetlistErrorLines(const std::vector<TNetlistError>& errors);

// The f(g) a voltage-controlled voltage source gets as an operational amplifier: so far above
// the range that it changes no result there.
double VcvsCornerFrequency(const TScale& range);
