/*
 * Builds the whole table in one string and writes it in a single call, so a failed write shows in
 * one place. Variants without valid roots are skipped; for the others AppendRoots adds the poles
 * and then the zeros behind a shared row start.
 */
#include "core/io/pole_zero_csv.h"

#include <string>
#include <string_view>

#include "core/engine/pole_zero.h"
#include "core/io/csv_export.h"

namespace {

constexpr std::string_view kHeader = "variant,output,node,kind,re,im,f_hz,q\n";

void AppendRoots(std::string& text, const std::string& lead, const char* kind,
                 const std::vector<TRoot>& roots) {
  for (const TRoot& s : roots) {
    text += lead + kind + ',';
    AppendCsvNumber(text, s.real());
    text += ',';
    AppendCsvNumber(text, s.imag());
    text += ',';
    AppendCsvNumber(text, RootFrequency(s));
    text += ',';
    // A real root leaves q empty, but the comma before it stays, so the row keeps its eight
    // fields.
    if (s.imag() != 0) AppendCsvNumber(text, RootQuality(s));
    text += '\n';
  }
}

}  // namespace

bool WritePoleZeroCsv(const TCircuitModel& model, std::FILE* out) {
  std::string text(kHeader);
  // The count is VarCount + 1, so a circuit without alternatives still has variant 1.
  for (int v = 1; v <= model.VarCount + 1; ++v) {
    const TVariantRoots& roots = model.Roots[v - 1];
    if (!roots.Valid) continue;
    for (int o = 1; o <= model.ONodeCount; ++o) {
      const TOutputRoots& output = roots.Outputs[o - 1];
      const std::string lead = std::to_string(v) + ',' + std::to_string(o) + ',' +
                               std::to_string(model.OutNodes[o]) + ',';
      AppendRoots(text, lead, "pole", output.Poles);
      AppendRoots(text, lead, "zero", output.Zeros);
      text += lead + "gain,";
      AppendCsvNumber(text, output.Gain);
      // Three commas leave im, f_hz and q empty behind the gain in re.
      text += ",,,\n";
    }
  }
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
