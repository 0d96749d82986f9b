/*
 * Checks the CSV rows written for computed circuits and what WriteResultsCsv returns when writing
 * fails. Each test builds a circuit and needs Calculate to succeed first, because that fills the
 * curves the export reads. The written text is then split into lines and fields and compared with
 * the model's own arrays or with a literal row.
 */
#include "core/csv_export.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"

namespace {

std::string WriteToText(const TCircuitModel& model) {
  return WrittenText([&](std::FILE* file) { return WriteResultsCsv(model, file); });
}

// A separator at the very end adds no empty field, so the newline closing the last row does not
// count as another line.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, sep);) fields.push_back(field);
  return fields;
}

double Parse(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Every variant and output in order, each number reading back as the very same double, with "."
// as decimal point whatever the number settings say.
TEST(CsvExport, RowsReadBackToTheResults) {
  const TSeparatorGuard comma(',');
  // The outputs are listed as 3, 2 so that output number and node number differ: output 1 is node
  // 3.
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9), R(2, 3, 4700), C(3, 0, 1e-9)}, 1,
                            {3, 2});
  // The part's own 100e-9 is variant 1 and the listed 47e-9 is variant 2.
  MakeVariable(*model, 2, {47e-9});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  const std::vector<std::string> lines = Split(WriteToText(*model), '\n');
  ASSERT_EQ(lines.size(), 1u + 2 * 2 * (kNPkt + 1));
  EXPECT_EQ(lines[0], "variant,output,node,f_hz,re,im,ampl,phase_deg");
  std::size_t row = 1;
  for (int v = 1; v <= 2; ++v) {
    for (int o = 1; o <= 2; ++o) {
      const int c = CurveIndex(v, o);
      for (int k = 0; k <= kNPkt; ++k, ++row) {
        const std::vector<std::string> f = Split(lines[row], ',');
        ASSERT_EQ(f.size(), 8u) << lines[row];
        EXPECT_EQ(f[0], std::to_string(v));
        EXPECT_EQ(f[1], std::to_string(o));
        EXPECT_EQ(f[2], std::to_string(model->OutNodes[o]));
        const double expected[] = {model->Freq[k], model->Real[c].Data[k], model->Imag[c].Data[k],
                                   model->Ampl[c].Data[k], model->Phase[c].Data[k]};
        for (int i = 0; i < 5; ++i) {
          // Comparing the bits rather than the values also tells 0 from -0, and a lost last digit
          // cannot pass.
          ASSERT_EQ(std::bit_cast<uint64_t>(Parse(f[3 + i])), std::bit_cast<uint64_t>(expected[i]))
              << lines[row];
        }
      }
    }
  }
}

TEST(CsvExport, ShortestTextOfSimpleNumbers) {
  TModelPtr model = Circuit({R(1, 2, 1000), R(2, 0, 1000)}, 1, {2});
  SweepAt(*model, 1000);
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  const std::vector<std::string> lines = Split(WriteToText(*model), '\n');
  EXPECT_EQ(lines[1], "1,1,2,1000,0.5,0,0.5,0");
}

TEST(CsvExport, FullDeviceReportsTheFailure) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  // On Linux this device opens normally but refuses written data for lack of space. Buffered
  // output can hide that until a flush, so success may not be reported before the data has gone
  // out.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(WriteResultsCsv(*model, full));
  std::fclose(full);
}

}  // namespace
