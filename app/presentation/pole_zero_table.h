#pragma once

#include <string>
#include <vector>

#include "app/presentation/characteristics_table.h"
#include "core/model/circuit_model.h"

// The poles and zeros of a calculation as the window shows them: a table per variant and output,
// a row per root (kind, real and imaginary part, f0, Q) and one for the gain K.

struct TPoleZeroTable {
  // "Variante 2: C1 = 10,00n, Ausg. 1 (Knoten 4)", without the variant when there are none, and
  // " – instabil" after it for a variant with a pole in the right half-plane.
  std::string Title;
  bool Unstable = false;
  TValueTable Values;  // the poles in the right half-plane marked
  std::vector<TRoot> Poles, Zeros;
};

// Every variant (outer) and output (inner) of the calculated circuit.
std::vector<TPoleZeroTable> PoleZeroTables(const TCircuitModel& results);

// Every table as tab-separated lines under its title, a blank line after each.
std::string PoleZeroText(const std::vector<TPoleZeroTable>& tables);
