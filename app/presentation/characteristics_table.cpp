/*
 * Builds the table of characteristic values and turns it into tab-separated text. Each curve gives
 * a row, and a tolerance band adds three for each output. kColumns steers the whole: header,
 * units, curve rows and spread rows run through it in the same order, so an entry added there
 * appears in all of them. A cell pairs the text shown with the text copied, and Marked runs
 * parallel to Rows.
 */
#include "app/presentation/characteristics_table.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/presentation/value_text.h"
#include "app/presentation/window_messages.h"
#include "core/analysis/spread.h"
#include "core/analysis/tolerance_band.h"
#include "core/engine/network.h"
#include "core/engine/pole_zero.h"
#include "core/engine/results.h"

namespace {

enum class TUnit { Decibel, Hertz, Degree };

struct TColumn {
  const char* name;
  TUnit unit;
  TQuantity quantity;
  bool frequency;  // the frequency where the quantity is found instead of its value
};

// A quantity may stand here twice: GainMax gives one column for its value and one for the
// frequency where it is found.
constexpr TColumn kColumns[] = {
    {"|H| bei f min", TUnit::Decibel, TQuantity::GainLow, false},
    {"|H| max", TUnit::Decibel, TQuantity::GainMax, false},
    {"f bei |H| max", TUnit::Hertz, TQuantity::GainMax, true},
    {"f \u22123 dB unten", TUnit::Hertz, TQuantity::F3dbLow, true},
    {"f \u22123 dB oben", TUnit::Hertz, TQuantity::F3dbHigh, true},
    {"f bei 0 dB", TUnit::Hertz, TQuantity::FUnity, true},
    {"Phasenreserve", TUnit::Degree, TQuantity::PhaseMargin, false},
    {"f bei \u2212180\u00B0", TUnit::Hertz, TQuantity::FPhase180, true},
    {"Amplitudenreserve", TUnit::Decibel, TQuantity::GainMargin, false},
};

const char* UnitText(TUnit unit) {
  switch (unit) {
    case TUnit::Decibel:
      return "dB";
    case TUnit::Hertz:
      return "Hz";
    case TUnit::Degree:
      return "\u00B0";
  }
  return "";
}

// The number a column shows of a measured value. Gains are kept as ratios and shown in decibels;
// the margins come in their own units.
double Shown(const TColumn& column, const TMeasured& m) {
  // Must come first: "f bei |H| max" also has the quantity GainMax, and its frequency would
  // otherwise be turned into decibels.
  if (column.frequency) return m.F;
  const bool gain = column.quantity == TQuantity::GainLow || column.quantity == TQuantity::GainMax;
  return gain ? ToDecibel(m.Value) : m.Value;
}

TValueCell NumberCell(const TColumn& column, double x) {
  if (column.frequency) return {PrefixValueText(x, 5), WholeValueText(x)};
  return {FixedValueText(x, column.unit == TUnit::Degree ? 2 : 3), WholeValueText(x)};
}

const TValueCell kAbsent{"\u2013", ""};

// Found is tested before anything is converted, so the numbers of a missing quantity are not used.
TValueCell Cell(const TColumn& column, const TMeasured& m) {
  return m.Found ? NumberCell(column, Shown(column, m)) : kAbsent;
}

// Each column's spread over the band's samples of one output.
std::vector<TSpread> OutputSpreads(const TToleranceBand& band, int output) {
  std::vector<TSpread> spreads;
  for (const TColumn& c : kColumns) {
    std::vector<double> shown;
    // The outputs of one sample lie side by side. With 3 outputs, output 2 starts at index 1 and
    // goes on to 4 and 7. Outputs must be above 0 for the loop to advance, which the caller's own
    // loop ensures.
    for (std::size_t i = static_cast<std::size_t>(output - 1); i < band.SampleValues.size();
         i += static_cast<std::size_t>(band.Outputs)) {
      const TMeasured& m = band.SampleValues[i].Values[static_cast<int>(c.quantity)];
      // Samples without the quantity are left out, so the columns of one row may rest on different
      // numbers of samples. The spread is taken over the shown numbers: for a gain, the deviation
      // is that of the decibel values, not of the ratios.
      if (m.Found) shown.push_back(Shown(c, m));
    }
    spreads.push_back(SpreadOf(shown));
  }
  return spreads;
}

// Three rows per output: the smallest, the largest value over the samples, the deviation.
void AddSpreadRows(TValueTable& table, const TCircuitModel& results, const TToleranceBand& band,
                   bool variable) {
  // Bounded by both counts, since o selects the band's samples as well as the entry in OutNodes,
  // which is read from index 1.
  for (int o = 1; o <= std::min(band.Outputs, results.ONodeCount); ++o) {
    const std::vector<TSpread> spreads = OutputSpreads(band, o);
    // Pointers to members let one loop write all three rows, each label with its field of TSpread.
    for (const auto& [label, field] : {std::pair{"Tol. min", &TSpread::Min},
                                       std::pair{"Tol. max", &TSpread::Max},
                                       std::pair{"Tol. \u03C3", &TSpread::StdDev}}) {
      const std::string name = std::to_string(o) + " " + label;
      std::vector<TValueCell> row{{name, name}, {std::to_string(results.OutNodes[o]),
                                                 std::to_string(results.OutNodes[o])}};
      // An empty cell under the varied part's column keeps the later columns in place; a spread
      // row belongs to none of its values.
      if (variable) row.push_back({"", ""});
      for (std::size_t c = 0; c < spreads.size(); ++c) {
        row.push_back(spreads[c].Count > 0 ? NumberCell(kColumns[c], spreads[c].*field)
                                           : kAbsent);
      }
      table.Rows.push_back(std::move(row));
      table.Marked.push_back(false);
    }
  }
}

TValueCell Plain(const std::string& text) { return {text, text}; }

}  // namespace

TValueTable CharacteristicsTable(const TCircuitModel& results,
                                 const std::vector<TCurveCharacteristics>& values,
                                 const TToleranceBand* band) {
  TValueTable table;
  table.Header = {"Ausg.", "Knoten"};
  table.Units = {"", ""};
  // Decides on the extra column for the varied part. Header, units, curve rows and spread rows
  // must all follow it: 11 cells without it, 12 with it.
  const bool variable = HasVariants(results);
  if (variable) {
    const TPart& part = results.Parts[results.VarNdx];
    table.Header.push_back(PartName(part));
    table.Units.emplace_back(msg::kPartUnits[static_cast<int>(part.Typ)]);
  }
  for (const TColumn& c : kColumns) {
    table.Header.emplace_back(c.name);
    table.Units.emplace_back(UnitText(c.unit));
  }
  for (const TCurveCharacteristics& curve : values) {
    std::vector<TValueCell> row{Plain(std::to_string(curve.Output)),
                                Plain(std::to_string(curve.Node))};
    if (variable) {
      const double value = VariantValue(results, results.VarNdx, curve.Variant);
      row.push_back({PrefixValueText(value), WholeValueText(value)});
    }
    for (const TColumn& c : kColumns) {
      row.push_back(Cell(c, curve.Values[static_cast<int>(c.quantity)]));
    }
    table.Rows.push_back(std::move(row));
    // Variants count from 1 and Roots from 0, so variant 1 looks at Roots[0]. The row is marked
    // when an unstable pole is found there.
    table.Marked.push_back(UnstablePole(results.Roots[curve.Variant - 1]).has_value());
  }
  // Without a band, or with one that holds no samples, the table ends with the curves.
  if (band != nullptr && !band->SampleValues.empty()) {
    AddSpreadRows(table, results, *band, variable);
  }
  return table;
}

std::string TableText(const TValueTable& table) {
  std::string text;
  for (size_t i = 0; i < table.Header.size(); ++i) {
    if (i > 0) text += '\t';
    text += table.Header[i];
    // Gives "f bei 0 dB [Hz]", while "Ausg." has no unit and stays bare.
    if (!table.Units[i].empty()) text += " [" + table.Units[i] + "]";
  }
  text += '\n';
  for (const auto& row : table.Rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      // An absent value is copied as an empty field instead of the dash; its tab is still written,
      // so the columns stay aligned.
      text += row[i].Copied;
    }
    text += '\n';
  }
  return text;
}
