/*
 * Turns the calculated roots into one titled table per variant and output, and those tables into
 * text for copying. PoleZeroTables words the title, and RootTable adds the poles, the zeros and
 * the gain. Every push onto Rows is matched by one onto Marked, so both keep the same length.
 */
#include "app/presentation/pole_zero_table.h"

#include <cmath>

#include "app/presentation/value_text.h"
#include "app/presentation/window_messages.h"
#include "core/base/messages.h"
#include "core/engine/pole_zero.h"

namespace {

constexpr const char* kDash = "\u2013";

TValueCell Number(double x) { return {PrefixValueText(x, 4), WholeValueText(x)}; }

TValueCell Quality(TRoot s) {
  // A real root has no Q to show, so the cell gets a dash and copies as empty.
  if (s.imag() == 0) return {kDash, ""};
  const double q = RootQuality(s);
  if (std::isinf(q)) return {"\u221E", "\u221E"};
  return {FixedValueText(q, 3), WholeValueText(q)};
}

void AddRoot(TValueTable& table, const char* kind, TRoot s, bool marked) {
  table.Rows.push_back({{kind, kind}, Number(s.real()), Number(s.imag()),
                        Number(RootFrequency(s)), Quality(s)});
  table.Marked.push_back(marked);
}

TValueTable RootTable(const TVariantRoots& roots, const TOutputRoots& out) {
  TValueTable table{{"Art", "Re", "Im", "f0", "Q"}, {"", "1/s", "1/s", "Hz", ""}, {}, {}};
  for (const TRoot& p : out.Poles) AddRoot(table, "Pol", p, InRightHalfPlane(roots, p));
  // Zeros are never marked, since a zero in the right half-plane does not make a circuit unstable.
  for (const TRoot& z : out.Zeros) AddRoot(table, "Nullstelle", z, false);
  // K stands in the Re column; the dashes fill the row up to the header's five columns.
  table.Rows.push_back({{"K", "K"}, Number(out.Gain), {kDash, ""}, {kDash, ""}, {kDash, ""}});
  table.Marked.push_back(false);
  return table;
}

// Ends in a comma and a space because the output's name follows directly.
std::string VariantTitle(const TCircuitModel& results, int variant) {
  if (!HasVariants(results)) return "";
  const TPart& part = results.Parts[results.VarNdx];
  return "Variante " + std::to_string(variant) + ": " + PartName(part) + " = " +
         PrefixValueText(VariantValue(results, results.VarNdx, variant)) + ", ";
}

}  // namespace

std::vector<TPoleZeroTable> PoleZeroTables(const TCircuitModel& results) {
  std::vector<TPoleZeroTable> tables;
  for (int v = 1; v <= results.VarCount + 1; ++v) {
    const TVariantRoots& roots = results.Roots[v - 1];
    // Decided once from the variant's roots, so all its outputs carry the same flag and title
    // suffix.
    const bool unstable = UnstablePole(roots).has_value();
    for (int o = 1; o <= results.ONodeCount; ++o) {
      TPoleZeroTable table;
      table.Title = VariantTitle(results, v) + "Ausg. " + std::to_string(o) + " (Knoten " +
                    std::to_string(results.OutNodes[o]) + ")";
      table.Unstable = unstable;
      if (unstable) table.Title += std::string(" \u2013 ") + msg::kUnstableRow;
      // Without valid roots the table keeps its title but has an empty Header, which PoleZeroText
      // uses to leave out the rows.
      if (!roots.Valid) {
        table.Title += std::string(" \u2013 ") + msg::kNoRoots;
      } else {
        const TOutputRoots& out = roots.Outputs[o - 1];
        table.Values = RootTable(roots, out);
        table.Poles = out.Poles;
        table.Zeros = out.Zeros;
      }
      tables.push_back(std::move(table));
    }
  }
  return tables;
}

std::string PoleZeroText(const std::vector<TPoleZeroTable>& tables) {
  std::string text;
  for (const TPoleZeroTable& table : tables) {
    text += table.Title + '\n';
    if (!table.Values.Header.empty()) text += TableText(table.Values);
    text += '\n';
  }
  return text;
}
