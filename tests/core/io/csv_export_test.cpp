#include "core/io/csv_export.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/csv_fields.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"

namespace {

std::string WriteToText(const TCircuitModel& model) {
  return WrittenText([&](std::FILE* file) { return WriteResultsCsv(model, file); });
}

// Every variant and output in order, each number reading back as the very same double, with "."
// as decimal point whatever the number settings say.
TEST(CsvExport, RowsReadBackToTheResults) {
  const TSeparatorGuard comma(',');
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9), R(2, 3, 4700), C(3, 0, 1e-9)}, 1,
                            {3, 2});
  MakeVariable(*model, 2, {47e-9});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  const std::vector<std::string> lines = SplitFields(WriteToText(*model), '\n');
  ASSERT_EQ(lines.size(), 1u + 2 * 2 * (kNPkt + 1) + 1);  // and nothing after the last newline
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[0], "variant,output,node,f_hz,re,im,ampl,phase_deg,group_delay_s,var_value");
  std::size_t row = 1;
  for (int v = 1; v <= 2; ++v) {
    for (int o = 1; o <= 2; ++o) {
      const int c = CurveIndex(v, o);
      for (int k = 0; k <= kNPkt; ++k, ++row) {
        const std::vector<std::string> f = SplitFields(lines[row], ',');
        ASSERT_EQ(f.size(), 10u) << lines[row];
        EXPECT_EQ(f[0], std::to_string(v));
        EXPECT_EQ(f[1], std::to_string(o));
        EXPECT_EQ(f[2], std::to_string(model->OutNodes[o]));
        const double expected[] = {model->Freq[k],         model->Real[c].Data[k],
                                   model->Imag[c].Data[k], model->Ampl[c].Data[k],
                                   model->Phase[c].Data[k], model->Delay[c].Data[k]};
        for (int i = 0; i < 6; ++i) {
          ASSERT_EQ(std::bit_cast<uint64_t>(ParseField(f[3 + i])),
                    std::bit_cast<uint64_t>(expected[i]))
              << lines[row];
        }
        // The capacitor's own value, then its alternative.
        EXPECT_EQ(ParseField(f[9]), v == 1 ? 100e-9 : 47e-9) << lines[row];
      }
    }
  }
}

// A divider has no group delay; an output the OP holds at 0 V has none that is known, and its
// field stays empty, as does the variable value of a circuit without a variable part.
TEST(CsvExport, ShortestTextOfSimpleNumbers) {
  std::vector<TCircuitCase<std::string>> cases;
  cases.push_back({"divider", Circuit({R(1, 2, 1000), R(2, 0, 1000)}, 1, {2}),
                   "1,1,2,1000,0.5,0,0.5,0,0,"});
  cases.push_back({"output held at 0 V",
                   Circuit({R(1, 0, 1000), Op(0, 2, 2), R(2, 0, 1000)}, 1, {2}),
                   "1,1,2,1000,0,0,0,0,,"});
  for (auto& c : cases) {
    SweepAt(*c.model, 1000);
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*c.model, sink)) << c.what;
    EXPECT_EQ(SplitFields(WriteToText(*c.model), '\n')[1], c.expected) << c.what;
  }
}

TEST(CsvExport, FullDeviceReportsTheFailure) {
  TModelPtr model = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(WriteResultsCsv(*model, full));
  std::fclose(full);
}

}  // namespace
