/*
 * Collects three noise tables in one string and writes it to the stream in one go. Text passes a
 * row callback for each table to ForEachCurve, which supplies the curve and the leading fields of
 * each variant and output. All rows are appended to the same member string, so their order in the
 * file is the order of the calls.
 */
#include "core/io/noise_csv.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/analysis/noise.h"
#include "core/io/csv_export.h"

namespace {

constexpr std::string_view kDensityHeader =
    "variant,output,node,f_hz,onoise_v_rthz,inoise_v_rthz\n";
constexpr std::string_view kShareHeader = "variant,output,node,source,f_hz,onoise_v_rthz\n";
constexpr std::string_view kRmsHeader = "variant,output,node,source,rms_v\n";

// A number field after a comma; empty for a number that is not finite.
void AppendNoiseField(std::string& text, double x) {
  // Written before the test, so that an empty field still keeps its column.
  text += ',';
  if (std::isfinite(x)) AppendCsvNumber(text, x);
}

// Holds references only, so model and results must outlive it. Text moves the string out, so one
// object serves one call.
class TNoiseTables {
 public:
  TNoiseTables(const TCircuitModel& model, const TNoiseResults& noise)
      : model_(model), noise_(noise) {}

  std::string Text() {
    ForEachCurve(kDensityHeader, [this](const TOutputNoise& c, const std::string& lead) {
      // NPkt counts steps, so the loop includes it and gives NPkt + 1 rows.
      for (int k = 0; k <= model_.NPkt; ++k) {
        text_ += lead;
        AppendCsvNumber(text_, model_.Freq[k]);
        AppendNoiseField(text_, c.Density[k]);
        AppendNoiseField(text_, c.InputDensity[k]);
        text_ += '\n';
      }
    });
    text_ += '\n';
    ForEachCurve(kShareHeader, [this](const TOutputNoise& c, const std::string& lead) {
      for (std::size_t s = 0; s < noise_.Sources.size(); ++s) {
        // Put together once per source, as it is the same at every frequency.
        const std::string source = lead + NoiseSourceName(model_, noise_.Sources[s]) + ',';
        for (int k = 0; k <= model_.NPkt; ++k) {
          text_ += source;
          AppendCsvNumber(text_, model_.Freq[k]);
          AppendNoiseField(text_, c.Share(static_cast<int>(s), k));
          text_ += '\n';
        }
      }
    });
    text_ += '\n';
    ForEachCurve(kRmsHeader, [this](const TOutputNoise& c, const std::string& lead) {
      for (std::size_t s = 0; s < noise_.Sources.size(); ++s) {
        text_ += lead + NoiseSourceName(model_, noise_.Sources[s]);
        AppendNoiseField(text_, c.SourceRms[s]);
        text_ += '\n';
      }
      // Follows the sources' rows and is written even when there are none.
      text_ += lead + "total";
      AppendNoiseField(text_, c.Rms);
      text_ += '\n';
    });
    return std::move(text_);
  }

 private:
  // The header, then `rows` for every variant and output with the row's first fields.
  template <typename TRows>
  void ForEachCurve(std::string_view header, TRows rows) {
    text_ += header;
    // With VarCount 0 there is still variant 1. Two outputs and VarCount 2 give six calls, with
    // leading fields such as "3,1,5," for variant 3, output 1 at node 5.
    for (int v = 1; v <= model_.VarCount + 1; ++v) {
      for (int o = 1; o <= model_.ONodeCount; ++o) {
        rows(noise_.Curve(v, o), std::to_string(v) + ',' + std::to_string(o) + ',' +
                                     std::to_string(model_.OutNodes[o]) + ',');
      }
    }
  }

  const TCircuitModel& model_;
  const TNoiseResults& noise_;
  std::string text_;
};

}  // namespace

bool WriteNoiseCsv(const TCircuitModel& model, const TNoiseResults& noise, std::FILE* out) {
  const std::string text = TNoiseTables(model, noise).Text();
  // fwrite may only fill the stream's buffer; the flush brings out a failure that shows when the
  // data is really written.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
