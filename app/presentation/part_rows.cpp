/*
 * Builds the rows of the parts list from a circuit state. PartRows passes over the positions once
 * per part type, and the helpers word each matching part's value, nodes and tolerance, with a
 * separate form for operational amplifiers.
 */
#include "app/presentation/part_rows.h"

#include <cstdio>

#include "core/analysis/tolerance_sampling.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"

namespace {

std::string ValueText(const TCircuitState& model, int position) {
  const TPart& part = model.Parts[position];
  if (part.Typ == TPartType::ptOP) return part.Desc;
  std::string text = ValueToStr(part.Value, 3);
  // A variable part without entered values has nothing to show in brackets.
  if (position != model.VarNdx || model.NewVarCount < 1) return text;
  text += " (";
  // The entered values count from 1.
  for (int k = 1; k <= model.NewVarCount; ++k) {
    if (k > 1) text += ',';
    text += ValueToStr(model.VarValues[k], 3);
  }
  return text + ")";
}

// Nodes 1 and 2 give "1 - 2"; an OP with output node 3 gives "1 | 2 -> 3".
std::string NodesText(const TPart& part) {
  const std::string pn = std::to_string(part.KnP) + (part.Typ == TPartType::ptOP ? " | " : " - ") +
                         std::to_string(part.KnN);
  return part.Typ == TPartType::ptOP ? pn + " -> " + std::to_string(part.KnO) : pn;
}

// "1 %", an OP's gain and f(g) as "50/20 %".
std::string TolText(const TCircuitState& model, const TPart& part) {
  const std::string text = ToleranceText(PartTolerance(model, part));
  if (part.Typ != TPartType::ptOP) return text + " %";
  return text + "/" + ToleranceText(PartTolerance(model, part, true)) + " %";
}

// A negative tolerance means none of its own, so an explicit 0 counts as one. FreqTol matters for
// an OP only.
bool OwnTolerance(const TPart& part) {
  return part.Tol >= 0 || (part.Typ == TPartType::ptOP && part.FreqTol >= 0);
}

}  // namespace

std::string ToleranceText(double percent) {
  char buffer[32];
  // Three significant digits without trailing zeros: 12.345 becomes 12.3, while 1000 turns into
  // 1e+03.
  std::snprintf(buffer, sizeof buffer, "%.3g", percent);
  std::string text = buffer;
  for (char& c : text) {
    if (c == '.') c = DecimalSeparator();
  }
  return text;
}

std::vector<TPartRow> PartRows(const TCircuitState& model) {
  std::vector<TPartRow> rows;
  // The outer loop follows the numeric order of TPartType, which therefore fixes the order of the
  // groups.
  for (int type = 0; type < kPartTypeCount; ++type) {
    for (int i = 1; i <= model.PartCount; ++i) {
      const TPart& part = model.Parts[i];
      if (static_cast<int>(part.Typ) != type) continue;
      rows.push_back({PartName(part), ValueText(model, i), NodesText(part), i,
                      TolText(model, part), OwnTolerance(part)});
    }
  }
  return rows;
}
