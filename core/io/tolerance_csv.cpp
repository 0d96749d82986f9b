/*
 * Puts the nominal curves of the first variant beside the band's limits, one row per output and
 * frequency point, and writes them as one string.
 */
#include "core/io/tolerance_csv.h"

#include <string>
#include <string_view>

#include "core/analysis/tolerance_band.h"
#include "core/io/csv_export.h"

namespace {

constexpr std::string_view kHeader =
    "output,node,f_hz,ampl,ampl_min,ampl_max,phase_deg,phase_min,phase_max\n";

// The comma is added even for an unknown value, so the columns behind it keep their place.
void AppendField(std::string& text, double x, bool known) {
  text += ',';
  if (known) AppendCsvNumber(text, x);
}

}  // namespace

bool WriteToleranceCsv(const TCircuitModel& model, const TToleranceBand& band, std::FILE* out) {
  std::string text(kHeader);
  // One flag serves every row: without a computed sample all four band fields stay empty.
  const bool known = band.Used > 0;
  for (int o = 1; o <= model.ONodeCount; ++o) {
    const int curve = CurveIndex(1, o);
    const TOutputBand& b = band.Out[o - 1];
    const std::string lead = std::to_string(o) + ',' + std::to_string(model.OutNodes[o]) + ',';
    // NPkt is the last index, not the count: each output gets NPkt + 1 rows.
    for (int k = 0; k <= model.NPkt; ++k) {
      text += lead;
      AppendCsvNumber(text, model.Freq[k]);
      AppendField(text, model.Ampl[curve].Data[k], true);
      AppendField(text, b.AmplMin[k], known);
      AppendField(text, b.AmplMax[k], known);
      AppendField(text, model.Phase[curve].Data[k], true);
      AppendField(text, b.PhaseMin[k], known);
      AppendField(text, b.PhaseMax[k], known);
      text += '\n';
    }
  }
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
