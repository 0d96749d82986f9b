#include "core/io/pole_zero_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/csv_fields.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"

namespace {

// A series RLC circuit with R stepped once, read at the capacitor (a complex pair) and between R
// and L (a zero pair on the imaginary axis besides): every variant and output in order, poles,
// zeros, then K; each root reads back as the very same double, "." as decimal point whatever the
// number settings say.
TEST(PoleZeroCsv, RowsReadBackToTheRoots) {
  const TSeparatorGuard comma(',');
  TModelPtr model = Circuit({R(1, 2, 100), L(2, 3, 10e-3), C(3, 0, 100e-9)}, 1, {3, 2});
  MakeVariable(*model, 1, {1000});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*model, sink));
  const std::vector<std::string> lines =
      SplitFields(WrittenText([&](std::FILE* f) { return WritePoleZeroCsv(*model, f); }), '\n');
  ASSERT_EQ(lines[0], "variant,output,node,kind,re,im,f_hz,q");
  std::size_t row = 1;
  for (int v = 1; v <= 2; ++v) {
    for (int o = 1; o <= 2; ++o) {
      const TOutputRoots& out = model->Roots[v - 1].Outputs[o - 1];
      const std::string lead = std::to_string(v) + ',' + std::to_string(o) + ',' +
                               std::to_string(model->OutNodes[o]) + ',';
      for (const auto& [kind, roots] : {std::pair{"pole", &out.Poles}, {"zero", &out.Zeros}}) {
        for (const TRoot& s : *roots) {
          ASSERT_LT(row, lines.size());
          const std::vector<std::string> f = SplitFields(lines[row++], ',');
          ASSERT_EQ(f.size(), 8u) << lines[row - 1];
          EXPECT_EQ(lead + kind + ',', f[0] + ',' + f[1] + ',' + f[2] + ',' + f[3] + ',');
          EXPECT_EQ(ParseField(f[4]), s.real());
          EXPECT_EQ(ParseField(f[5]), s.imag());
          EXPECT_NEAR(ParseField(f[6]), std::abs(s) / (2 * std::numbers::pi), 1E-12 * std::abs(s));
          if (s.imag() == 0) {
            EXPECT_EQ(f[7], "") << "a real root has no Q";
          } else {
            // On the imaginary axis (the notch of the series LC at node 2) Q is "inf".
            const double q = std::abs(s) / (2 * std::fabs(s.real()));
            const double written = ParseField(f[7]);
            EXPECT_TRUE(std::isinf(q) ? written == q : std::fabs(written - q) <= 1E-12 * q) << f[7];
          }
        }
      }
      ASSERT_LT(row, lines.size());
      EXPECT_EQ(lines[row].substr(0, lead.size() + 5), lead + "gain,");
      const std::vector<std::string> f = SplitFields(lines[row++], ',');
      EXPECT_EQ(ParseField(f[4]), out.Gain);
      EXPECT_EQ(f[5] + f[6] + f[7], "");
    }
  }
  EXPECT_EQ(lines[row], "");  // the text ends with its last row
  EXPECT_EQ(row + 1, lines.size());
  // The circuit with 100 Ω has the pair of Q = sqrt(L/C)/R = 3.16 at the capacitor.
  EXPECT_NE(lines[1].find(",3.162277"), std::string::npos) << lines[1];
}

}  // namespace
