#include "core/io/characteristics_csv.h"

#include <string>
#include <string_view>

#include "core/io/csv_export.h"

namespace {

constexpr std::string_view kHeader = "variant,output,node,quantity,f_hz,value\n";

bool IsMargin(TQuantity q) { return q == TQuantity::PhaseMargin || q == TQuantity::GainMargin; }

void AppendRow(std::string& text, const TCurveCharacteristics& curve, TQuantity q) {
  const TMeasured& m = curve[q];
  text += std::to_string(curve.Variant) + ',' + std::to_string(curve.Output) + ',' +
          std::to_string(curve.Node) + ',' + QuantityKey(q) + ',';
  if (!IsMargin(q)) AppendCsvNumber(text, m.F);
  text += ',';
  AppendCsvNumber(text, m.Value);
  text += '\n';
}

}  // namespace

bool WriteCharacteristicsCsv(const std::vector<TCurveCharacteristics>& curves, std::FILE* out) {
  std::string text(kHeader);
  for (const TCurveCharacteristics& curve : curves) {
    for (int q = 0; q < kQuantityCount; ++q) {
      if (curve.Values[q].Found) AppendRow(text, curve, static_cast<TQuantity>(q));
    }
  }
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
