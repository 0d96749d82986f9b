#pragma once

#include <string>
#include <vector>

#include "core/analysis/characteristics.h"
#include "core/model/circuit_model.h"

struct TToleranceBand;

// The characteristic values of a calculation as the window shows them: a row per variant and
// output, a column per value.

struct TValueCell {
  std::string Shown;   // with the number settings and a prefix letter: 1,59155k
  std::string Copied;  // the whole number for a spreadsheet: 1591,54943091895
};

struct TValueTable {
  std::vector<std::string> Header;  // the column's name
  std::vector<std::string> Units;   // its unit, empty for none
  std::vector<std::vector<TValueCell>> Rows;
  std::vector<bool> Marked;         // per row: it belongs to an unstable circuit
};

// results: the calculated circuit; values: what MeasureCharacteristics found in it. A value that
// does not exist in the frequency range is shown as "–" and copied as an empty cell. The rows of
// a variant with a pole in the right half-plane are marked.
// With a band whose samples were measured, three rows per output follow: "1 Tol. min",
// "1 Tol. max" and "1 Tol. σ", each column's smallest and largest value over the samples and its
// standard deviation, in the column's unit.
TValueTable CharacteristicsTable(const TCircuitModel& results,
                                 const std::vector<TCurveCharacteristics>& values,
                                 const TToleranceBand* band = nullptr);

// The table as tab-separated lines, the header with its units: "f −3 dB oben [Hz]".
std::string TableText(const TValueTable& table);
