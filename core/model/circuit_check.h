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

// The text a calculation reports for the mistake: the general first line, then the mistake.
std::string CalcErrorText(const TCircuitMistake& mistake);
