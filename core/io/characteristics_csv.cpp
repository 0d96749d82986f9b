/*
 * Collects the header and all rows in one string, curve by curve with frequency values before step
 * values, then writes it in a single call.
 */
#include "core/io/characteristics_csv.h"

#include <string>
#include <string_view>

#include "core/io/csv_export.h"

namespace {

constexpr std::string_view kHeader = "variant,output,node,quantity,f_hz,value\n";

bool IsMargin(TQuantity q) { return q == TQuantity::PhaseMargin || q == TQuantity::GainMargin; }

// One row; a negative f leaves f_hz empty.
void AppendRow(std::string& text, const TCurveCharacteristics& curve, const char* key, double f,
               double value) {
  text += std::to_string(curve.Variant) + ',' + std::to_string(curve.Output) + ',' +
          std::to_string(curve.Node) + ',' + key + ',';
  // 0 Hz is still printed; f = -1 with variant 1, output 2 and node 5 gives 1,2,5,key,,value, so a
  // row keeps its six columns.
  if (f >= 0) AppendCsvNumber(text, f);
  text += ',';
  AppendCsvNumber(text, value);
  text += '\n';
}

}  // namespace

bool WriteCharacteristicsCsv(const std::vector<TCurveCharacteristics>& curves,
                             const std::vector<TStepValues>& steps, std::FILE* out) {
  std::string text(kHeader);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const TCurveCharacteristics& curve = curves[c];
    for (int q = 0; q < kQuantityCount; ++q) {
      const TMeasured& m = curve.Values[q];
      const auto quantity = static_cast<TQuantity>(q);
      if (m.Found) AppendRow(text, curve, QuantityKey(quantity), IsMargin(quantity) ? -1 : m.F,
                             m.Value);
    }
    // Steps pair with curves by position alone; an empty or shorter list leaves the remaining
    // curves with just their frequency rows.
    if (c >= steps.size()) continue;
    for (int q = 0; q < kStepQuantityCount; ++q) {
      const auto& value = steps[c].Values[static_cast<std::size_t>(q)];
      if (value) AppendRow(text, curve, StepQuantityKey(static_cast<TStepQuantity>(q)), -1, *value);
    }
  }
  // The flush makes write errors surface here while data is still buffered; the stream stays open
  // for the caller.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
