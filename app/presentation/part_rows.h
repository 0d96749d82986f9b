#pragma once

#include <string>
#include <vector>

#include "core/model/circuit_model.h"

// One row of the parts list: the texts of the columns "Name", "Wert" and "Knoten", and the
// part's position in the model.
struct TPartRow {
  std::string Name;
  std::string Value;
  std::string Nodes;
  int Position = 0;
  std::string Tolerance;      // "2 %"; an OP's gain and f(g) "50/20 %"
  bool OwnTolerance = false;  // the part carries a tolerance of its own, not only its type's

  bool operator==(const TPartRow&) const = default;
};

// The rows of the parts list: resistors, coils, capacitors, then operational amplifiers, each
// type in the order of the positions. The variable part's value is followed by its entered
// values in brackets; an operational amplifier shows its description instead of a value.
std::vector<TPartRow> PartRows(const TCircuitState& model);

// A tolerance in percent as the list and the dialog show it: up to three digits, "0,5".
std::string ToleranceText(double percent);
