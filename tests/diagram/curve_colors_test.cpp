// The colours of the curves: the graded family of the variable values and its grey print.
#include "diagram/curve_colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

// The grey a page printed in black and white shows for a colour: its luminance, sRGB-coded in
// eight bits.
int Grey(TColor c) {
  const auto linear = [&](int shift) {
    const double v = ((c >> shift) & 0xFF) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear(0) + 0.7152 * linear(8) + 0.0722 * linear(16);
  const double coded = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(coded * 255));
}

// The hue of a colour in degrees on the colour wheel of red, green and blue: enough to tell hue
// families apart.
double HueOf(TColor c) {
  const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c >> 16) / 255.0;
  return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / M_PI;
}

double HueDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360 - d);
}

// The family of n values as the curves get it.
std::vector<TColor> Family(TColor hue, int n) {
  TCircuitModel m;
  m.VarCount = n;
  m.CvVarColors[1] = hue;
  std::vector<TColor> family;
  for (int v = 2; v <= n + 1; ++v) family.push_back(CurveColor(m, v, 1));
  return family;
}

struct THueCase {
  const char* what;
  TColor hue;
};

void PrintTo(const THueCase& c, std::ostream* os) { *os << c.what; }

class FamilyTest : public ::testing::TestWithParam<THueCase> {};

// For every count of values up to 20 the lightness rises from the first value to the last by
// clear steps, and so does the grey of a black-and-white print: no two neighbours print alike.
TEST_P(FamilyTest, LightnessAndGreyRiseByClearStepsUpToTwentyValues) {
  for (int n = 2; n <= kMaxVarValues; ++n) {
    const std::vector<TColor> family = Family(GetParam().hue, n);
    for (int i = 0; i + 1 < n; ++i) {
      EXPECT_GT(Lightness(family[i + 1]) - Lightness(family[i]), 2)
          << n << " values, value " << i + 1;
      EXPECT_GE(Grey(family[i + 1]) - Grey(family[i]), 4) << n << " values, value " << i + 1;
    }
    // Dark enough and light enough to stand out on white paper.
    EXPECT_LT(Lightness(family.front()), 35) << n;
    EXPECT_GT(Lightness(family.back()), 70) << n;
    EXPECT_LT(Lightness(family.back()), 85) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hues, FamilyTest,
    ::testing::Values(THueCase{"orange", 0x004080FF}, THueCase{"light green", 0x0040FF00},
                      THueCase{"fuchsia", 0x00FF00FF}, THueCase{"aqua", 0x00FFFF00},
                      THueCase{"blue", 0x00FF0000}, THueCase{"yellow", 0x0000FFFF},
                      THueCase{"grey", 0x00808080}, THueCase{"black", 0},
                      THueCase{"white", 0x00FFFFFF}),
    TCaseName());

// The default colours of the four outputs give four families whose hues stay apart at every
// value, so that each output's curves are recognised among the others'.
TEST(CurveColorsTest, FamiliesOfTheFourOutputsKeepTheirHuesApart) {
  const TColorArr hues = DefaultVarColors();
  std::vector<std::vector<TColor>> families;
  for (int o = 1; o <= kMaxOutputs; ++o) families.push_back(Family(hues[o], 5));
  for (int i = 0; i < 5; ++i) {
    for (int a = 0; a < kMaxOutputs; ++a) {
      EXPECT_LT(HueDistance(HueOf(families[a][i]), HueOf(hues[a + 1])), 20)
          << "output " << a + 1 << " keeps its hue, value " << i + 1;
      for (int b = a + 1; b < kMaxOutputs; ++b) {
        EXPECT_GT(HueDistance(HueOf(families[a][i]), HueOf(families[b][i])), 35)
            << "outputs " << a + 1 << " and " << b + 1 << ", value " << i + 1;
      }
    }
  }
}

TEST(CurveColorsTest, CurveColourOfEachVariant) {
  TCircuitModel m;
  m.VarCount = 3;
  m.CvFixColors[2] = 0x00123456;
  m.CvVarColors[2] = 0x00FF8000;
  EXPECT_EQ(CurveColor(m, 1, 2), 0x00123456u) << "the circuit's own curve keeps its colour";
  EXPECT_EQ(CurveColor(m, 2, 2), FamilyColor(0x00FF8000, 0));
  EXPECT_EQ(CurveColor(m, 3, 2), FamilyColor(0x00FF8000, 0.5));
  EXPECT_EQ(CurveColor(m, 4, 2), FamilyColor(0x00FF8000, 1));
  m.VarCount = 1;
  EXPECT_EQ(CurveColor(m, 2, 2), FamilyColor(0x00FF8000, 0.5)) << "a single value in the middle";
  m.CvVarGraded = false;
  m.VarCount = 3;
  for (int v = 2; v <= 4; ++v) EXPECT_EQ(CurveColor(m, v, 2), 0x00FF8000u) << "one pale colour";
  EXPECT_EQ(CurveColor(m, 1, 2), 0x00123456u);
}

}  // namespace
