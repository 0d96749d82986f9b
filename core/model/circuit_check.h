#pragma once

#include <optional>
#include <string>

#include "core/model/circuit_model.h"

// Where the user mends a mistake: the window puts the focus there.
enum class TCheckField { Parts, Input, Outputs, FreqFrom, FreqTo };

struct TCircuitMistake {
  std::string text;  // German, naming the nodes and parts concerned
  TCheckField field;
};

// The first mistake that keeps the circuit from being calculated, found before any arithmetic:
// no parts, nodes not numbered without gaps, an input or output no part touches, an output at
// the input or at node 0, an OP output at node 0 or the input or driven twice, nodes without a
// connection to node 0 or the input, a resistor, coil or f(g) of 0, a frequency range that is
// empty, reaches 0 Hz or is logarithmic without lying above 0. None for a circuit the
// calculation accepts.
std::optional<TCircuitMistake> CheckCircuit(const TCircuitState& model);

// The warning of nodes that only one part's terminal touches (an op-amp's output drives its node,
// and the input counts its source): an end that leads nowhere, most often a node number
// mistyped. Such a circuit is calculated all the same: its output is only its neighbour's.
// "Achtung: Knoten 3 hat nur eine Verbindung."; empty when there is none. For a circuit
// that CheckCircuit accepts.
std::string NodeWarning(const TCircuitState& model);

// The text a calculation reports for the mistake: the general first line, then the mistake.
std::string CalcErrorText(const TCircuitMistake& mistake);
