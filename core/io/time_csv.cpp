/*
 * Turns each curve into rows of one string, pairing its values by index with the times that all
 * curves share, then writes the string at once.
 */
#include "core/io/time_csv.h"

#include <string>

#include "core/io/csv_export.h"

bool WriteTimeResponseCsv(const TTimeResponse& response, std::FILE* out) {
  std::string text = "variant,output,node,t_s,v\n";
  for (const TTimeCurve& curve : response.Curves) {
    const std::string key = std::to_string(curve.Variant) + ',' + std::to_string(curve.Output) +
                            ',' + std::to_string(curve.Node) + ',';
    // Values sets the row count, so Times must be at least as long.
    for (std::size_t i = 0; i < curve.Values.size(); ++i) {
      text += key;
      AppendCsvNumber(text, response.Times[i]);
      text += ',';
      AppendCsvNumber(text, curve.Values[i]);
      text += '\n';
    }
  }
  // The flush brings out write errors that buffering would hide.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}
