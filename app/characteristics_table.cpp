/*
 * Builds the table of characteristic values as text and turns it into tab-separated lines.
 * CharacteristicsTable makes one row for each measured curve: output and node, the variant's part
 * value if there are variants, then the cells that Cell forms by the rules in kColumns. A cell
 * holds a text to show and a whole one to copy, and TableText takes the second. Header, Units and
 * rows must keep the same column order, since they are paired by index.
 */
#include "app/characteristics_table.h"

#include <cmath>

#include "app/value_text.h"
#include "app/window_messages.h"
#include "core/network.h"
#include "core/pole_zero.h"
#include "core/results.h"

namespace {

enum class TUnit { Decibel, Hertz, Degree };

struct TColumn {
  const char* name;
  TUnit unit;
  TQuantity quantity;
  bool frequency;  // the frequency where the quantity is found instead of its value
};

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

TValueCell Cell(const TColumn& column, const TMeasured& m) {
  // A value that was not found shows as a dash but copies as an empty field, so the columns after
  // it stay in place.
  if (!m.Found) return {"\u2013", ""};
  if (column.frequency) return {PrefixValueText(m.F, 5), WholeValueText(m.F)};
  // Gains are kept as ratios and shown in decibels; the margins come in their own units.
  const bool gain = column.quantity == TQuantity::GainLow || column.quantity == TQuantity::GainMax;
  // Phasenreserve, for example, is no gain: its value is used as it is, with 2 as the digits
  // argument because its unit is Degree.
  const double value = gain ? ToDecibel(m.Value) : m.Value;
  return {FixedValueText(value, column.unit == TUnit::Degree ? 2 : 3), WholeValueText(value)};
}

TValueCell Plain(const std::string& text) { return {text, text}; }

}  // namespace

TValueTable CharacteristicsTable(const TCircuitModel& results,
                                 const std::vector<TCurveCharacteristics>& values) {
  TValueTable table;
  table.Header = {"Ausg.", "Knoten"};
  table.Units = {"", ""};
  const bool variable = HasVariants(results);
  // The same flag adds the heading here and the cell in the rows below, which keeps them equally
  // long: 11 columns without variants, 12 with them. VarNdx is used only when it is set.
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
    // Variants count from 1 and Roots from 0, so variant 1 looks at Roots[0]. Marked gets one
    // entry for each row.
    table.Marked.push_back(UnstablePole(results.Roots[curve.Variant - 1]).has_value());
  }
  return table;
}

std::string TableText(const TValueTable& table) {
  std::string text;
  for (size_t i = 0; i < table.Header.size(); ++i) {
    if (i > 0) text += '\t';
    text += table.Header[i];
    // The unit follows the name on the same line, as in "|H| max [dB]"; a line break would split
    // the heading row.
    if (!table.Units[i].empty()) text += " [" + table.Units[i] + "]";
  }
  text += '\n';
  for (const auto& row : table.Rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i].Copied;
    }
    text += '\n';
  }
  return text;
}
