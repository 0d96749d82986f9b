#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "plot_fixture.h"
#include "tests/case_name.h"

namespace {

constexpr TScaleTypes kHorLin{TScaleType::stLin, TScaleType::stHor};
constexpr TScaleTypes kHorLog{TScaleType::stLog, TScaleType::stHor};
constexpr TScaleTypes kVertLin{TScaleType::stLin, TScaleType::stVert};
constexpr TAxisStyles kPrefix{TAxisStyle::asPrefix};

// A user field from 2 to 12 in both directions; axes at user coordinate 3. The recording
// surface measures 0.2 cm per character of the 0.4 cm labels.
class AxisTest : public PlotFixture {
 protected:
  AxisTest() {
    plot.StartPlot(true, 15);
    plot.DefUserField(1, 2, 12, 2, 12);
    surface.Clear();
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& t : Texts()) labels.push_back(t.Text);
    return labels;
  }

  // Tick marks of a horizontal axis at y = 3: vertical strokes of the given length in units.
  std::vector<int> TicksOfLength(int length) const {
    std::vector<int> xs;
    for (const auto& l : Lines()) {
      if (l.From.X == l.To.X && std::abs(l.To.Y - l.From.Y) == length) xs.push_back(l.From.X);
    }
    return xs;
  }
  std::vector<int> CoarseTicks() const { return TicksOfLength(34); }
  std::vector<int> FineTicks() const { return TicksOfLength(16); }
};

struct GridCase {
  double scanf, scend, grid;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.scanf << ".." << c.scend; }

class GetGridTest : public AxisTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GetGridTest, ChoosesOneTwoOrFiveTimesAPowerOfTen) {
  const GridCase& c = GetParam();
  plot.DefUserScale(1, kHorLin, c.scanf, c.scend);
  EXPECT_DOUBLE_EQ(plot.GetGrid(1), c.grid) << c.scanf << ".." << c.scend;
}

INSTANTIATE_TEST_SUITE_P(Ranges, GetGridTest,
                         ::testing::Values(GridCase{0, 10, 2}, GridCase{0, 20, 5},
                                           GridCase{0, 50, 10}, GridCase{0, 100, 20},
                                           GridCase{0, 60, 20}, GridCase{0, 170, 50},
                                           GridCase{0, 1.1, 0.2}, GridCase{-50, 10, 20},
                                           GridCase{-90, 80, 50}, GridCase{10, 100000, 20000},
                                           GridCase{0.001, 0.003, 0.0005},
                                           // An empty range has no spacing.
                                           GridCase{3, 3, 0}),
                         TCaseName());

TEST_F(AxisTest, FineGridFollowsTheLengthOfACoarseStep) {
  plot.DefUserField(1, 2, 12, 2, 12.6);  // 10.6 high
  plot.DefUserScale(2, kVertLin, -50, 10);
  EXPECT_EQ(plot.GetFGrid(2, 20), 10);  // 3.5 cm per coarse step: 44 fine-tick half lengths
  EXPECT_EQ(plot.GetFGrid(2, 5), 5);    // 0.88 cm: 11
  EXPECT_EQ(plot.GetFGrid(2, 2), 2);    // 0.35 cm: 4.4
}

struct LinearCase {
  double scanf, scend;
  TAxisStyles style;
  std::vector<std::string> labels;
};

// The members of a style by name.
void PrintStyles(TAxisStyles styles, std::ostream* os) {
  constexpr const char* kNames[] = {"asGrid",  "asNoText", "asPrefix", "asFixed",
                                    "asLeft",  "asTop",    "asRight",  "asBottom",
                                    "asRotate", "asNoZero", "asWeekday"};
  for (unsigned i = 0; i < std::size(kNames); ++i) {
    if (styles.Has(static_cast<TAxisStyle>(i))) *os << " " << kNames[i];
  }
}

void PrintTo(const LinearCase& c, std::ostream* os) {
  *os << c.scanf << ".." << c.scend;
  PrintStyles(c.style, os);
}

class LinearLabelTest : public AxisTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearLabelTest, LabelsTheCoarseTicksInsideTheRange) {
  const LinearCase& c = GetParam();
  plot.DefUserScale(2, kVertLin, c.scanf, c.scend);
  const double g = plot.GetGrid(2);
  plot.PlotColAxis(2, 3, g, plot.GetFGrid(2, g), c.style, 0);
  EXPECT_EQ(Labels(), c.labels) << c.scanf << ".." << c.scend;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, LinearLabelTest,
    ::testing::Values(
        // Automatic digit count 2: the prefix form writes 0 as 0,00.
        LinearCase{-50, 10, kPrefix, {"-40", "-20", "0,00"}},
        LinearCase{-90, 80, kPrefix, {"-50", "0", "50"}},
        LinearCase{-1, 2, {TAxisStyle::asPrefix, TAxisStyle::asNoZero}, {"-1", "1", "2"}},
        LinearCase{0, 1000, kPrefix, {"0,00", "200", "400", "600", "800", "1,0k"}},
        LinearCase{-50, 10, {}, {"-40", "-20", "0,00"}},
        LinearCase{0, 4, {TAxisStyle::asFixed}, {"0,0", "1,0", "2,0", "3,0", "4,0"}},
        // The engineering form raises its exponent: each label is two segments.
        LinearCase{
            0, 3000, {}, {"0,00", "1,0\u00B710", "3", "2,0\u00B710", "3", "3,0\u00B710", "3"}},
        // A range symmetric about zero: the span sets the digit count (2).
        LinearCase{-1, 1, kPrefix, {"-1,0", "-0,50", "0,00", "0,50", "1,0"}},
        // A falling range is labelled as the rising one, in the order of the values.
        LinearCase{10, -50, kPrefix, {"-40", "-20", "0,00"}}),
    TCaseName());

TEST_F(AxisTest, LinearTicksReachBothEndsOfTheRange) {
  plot.DefUserScale(1, kHorLin, -50, 10);  // 1/6 cm per unit
  plot.PlotColAxis(1, 3, 20, 10, {TAxisStyle::asGrid}, 0);
  EXPECT_EQ(CoarseTicks(), (std::vector<int>{367, 700, 1033}));  // -40, -20, 0
  const std::vector<int> fine = FineTicks();
  ASSERT_EQ(fine.size(), 28u);
  EXPECT_EQ(fine.front(), 200);  // -50
  EXPECT_EQ(fine.back(), 1200);  // 10
  EXPECT_EQ(TicksOfLength(1000).size(), 3u) << "a grid line at every coarse tick";
}

TEST_F(AxisTest, FineStepsAreTeilOrTenForZero) {
  for (const auto& [teil, fine] : std::vector<std::pair<int, size_t>>{{0, 9}, {-5, 4}, {2, 1}}) {
    surface.Clear();
    plot.DefUserScale(1, kHorLin, 0, 1);
    plot.PlotColAxis(1, 3, 1, teil, {TAxisStyle::asNoText}, 0);
    EXPECT_EQ(CoarseTicks().size(), 2u) << "Teil " << teil;
    EXPECT_EQ(FineTicks().size(), fine) << "Teil " << teil;
  }
}

// 7 × 0.1 is a little more than 0.7: the end tick must not be lost to that.
TEST_F(AxisTest, RegressionEndValueTickSurvivesRoundingOfTheSteps) {
  plot.DefUserScale(1, kHorLin, 0, 0.7);
  plot.PlotColAxis(1, 3, 0.2, 2, kPrefix, 0);
  EXPECT_EQ(CoarseTicks().size(), 4u);
  EXPECT_EQ(FineTicks(), (std::vector<int>{343, 629, 914, 1200}));
}

struct FallingCase {
  TScaleTypes types;
  double low, high;
};

void PrintTo(const FallingCase& c, std::ostream* os) {
  *os << (c.types.Has(TScaleType::stLog) ? "log " : "lin ") << c.high << ".." << c.low;
}

class FallingAxisTest : public AxisTest, public ::testing::WithParamInterface<FallingCase> {
 protected:
  // What the axis of the range draws, mirrored when `mirror` (the field runs from 200 to 1200):
  // its lines from left to right, sorted, and its labels by their centre.
  std::pair<std::vector<std::vector<int>>, std::vector<std::pair<int, std::string>>> Drawn(
      double from, double to, bool mirror) {
    surface.Clear();
    plot.DefUserScale(1, GetParam().types, from, to);
    const double g = plot.GetGrid(1);
    plot.PlotColAxis(1, 3, g, plot.GetFGrid(1, g), {TAxisStyle::asGrid, TAxisStyle::asPrefix}, 0);
    const auto x = [&](int device) { return mirror ? 1400 - device : device; };
    std::vector<std::vector<int>> lines;
    for (const auto& l : Lines()) {
      const int a = x(l.From.X), b = x(l.To.X);
      lines.push_back(a <= b ? std::vector<int>{a, l.From.Y, b, l.To.Y}
                             : std::vector<int>{b, l.To.Y, a, l.From.Y});
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::pair<int, std::string>> labels;
    for (const auto& t : Texts()) {
      labels.emplace_back(x(t.From.X + 10 * TRecordingSurface::CharacterCount(t.Text)), t.Text);
    }
    std::sort(labels.begin(), labels.end());
    return {lines, labels};
  }
};

// Regression: a frequency range from high to low ("von" 100 kHz, "bis" 10 Hz) drew its axis line
// alone, without ticks, grid or labels. A falling range now shows the rising one, mirrored.
TEST_P(FallingAxisTest, RegressionFallingRangeDrewNoTicksLabelsOrGrid) {
  const FallingCase& c = GetParam();
  const auto [risingLines, risingLabels] = Drawn(c.low, c.high, false);
  const auto [fallingLines, fallingLabels] = Drawn(c.high, c.low, true);
  ASSERT_GT(risingLabels.size(), 2u);
  ASSERT_EQ(fallingLines.size(), risingLines.size());
  for (std::size_t i = 0; i < risingLines.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(fallingLines[i][k], risingLines[i][k], 1) << "line " << i;
    }
  }
  ASSERT_EQ(fallingLabels.size(), risingLabels.size());
  for (std::size_t i = 0; i < risingLabels.size(); ++i) {
    EXPECT_EQ(fallingLabels[i].second, risingLabels[i].second);
    EXPECT_NEAR(fallingLabels[i].first, risingLabels[i].first, 1) << risingLabels[i].second;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, FallingAxisTest,
                         ::testing::Values(FallingCase{kHorLin, -50, 10},
                                           FallingCase{kHorLin, 10, 100000},
                                           FallingCase{kHorLog, 10, 100000},
                                           FallingCase{kHorLog, 1, 3}),
                         TCaseName());

TEST_F(AxisTest, UnusableSpacingDrawsOnlyTheLine) {
  plot.DefUserScale(1, kHorLin, 0, 10);
  plot.PlotColAxis(1, 3, 0, 10, kPrefix, 0);
  plot.PlotColAxis(1, 3, 1e-9, 10, kPrefix, 0);  // 10^11 steps
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AxisTest, LogarithmicFrequencyAxisLeavesItsEndsBare) {
  plot.AxisProperties.TSz = 0.2;  // small enough for the labels of every decade to keep apart
  plot.DefUserScale(1, kHorLog, 10, 100000);  // 2.5 cm per decade
  plot.PlotColAxis(1, 3, plot.GetGrid(1), 10, {TAxisStyle::asGrid, TAxisStyle::asPrefix}, 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"50", "100", "500", "1,0k", "5,0k", "10k", "50k"}));
  EXPECT_EQ(CoarseTicks(), (std::vector<int>{375, 450, 625, 700, 875, 950, 1125}));
  EXPECT_EQ(FineTicks().size(), 44u);
  EXPECT_EQ(TicksOfLength(1000).size(), 7u) << "grid lines";
  for (const int x : CoarseTicks()) EXPECT_TRUE(x != 200 && x != 1200);
  for (const int x : FineTicks()) EXPECT_TRUE(x != 200 && x != 1200);
}

TEST_F(AxisTest, LogarithmicAxisLineRunsThroughEveryTick) {
  plot.DefUserScale(1, kHorLog, 10, 1000);
  plot.PlotColAxis(1, 3, 0, 0, {TAxisStyle::asNoText}, 0);
  int reached = 200;
  for (const auto& l : Lines()) {
    if (l.From.Y != 300 || l.To.Y != 300) continue;
    EXPECT_EQ(l.From.X, reached) << "the axis line continues where it stopped";
    reached = l.To.X;
  }
  EXPECT_EQ(reached, 1200);
}

struct PatternCase {
  double scend;  // the scale runs from 1
  std::vector<std::string> labels;
  size_t fine;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << "1.." << c.scend; }

class LogPatternTest : public AxisTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(LogPatternTest, SubdividesTheDecadesByTheRange) {
  const PatternCase& c = GetParam();
  plot.AxisProperties.TSz = 0.1;  // labels small enough to fit every pattern
  plot.DefUserScale(1, kHorLog, 1, c.scend);
  plot.PlotColAxis(1, 3, 0, 0, kPrefix, 0);
  EXPECT_EQ(Labels(), c.labels) << "1.." << c.scend;
  EXPECT_EQ(FineTicks().size(), c.fine) << "1.." << c.scend;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, LogPatternTest,
    ::testing::Values(
        PatternCase{1.5, {"1,1", "1,2", "1,3", "1,4"}, 15},
        PatternCase{3, {"1,2", "1,4", "1,6", "1,8", "2,0", "2,2", "2,4", "2,6", "2,8"}, 30},
        PatternCase{10, {"1,5", "2,0", "2,5", "3,0", "4,0", "5,0", "6,0", "7,0", "8,0", "9,0"}, 33},
        // Two decades begun: coarse ticks at 6 to 9 stay unlabelled.
        PatternCase{50, {"2,0", "3,0", "4,0", "5,0", "10", "20", "30", "40"}, 40},
        PatternCase{100,
                    {"2,0", "3,0", "4,0", "5,0", "6,0", "7,0", "8,0", "9,0", "10", "20", "30", "40",
                     "50", "60", "70", "80", "90"},
                    122},
        PatternCase{1e6, {"10", "100", "1,0k", "10k", "100k"}, 53}),
    TCaseName());

struct CrowdedCase {
  const char* what;
  TScaleTypes types;
  double scanf, scend;
  double height;   // of the user field, which is 10 wide
  int digits;      // of the labels, or automatic
  std::vector<std::string> labels;  // expected, where the case pins them down
};

class CrowdedLabelTest : public AxisTest, public ::testing::WithParamInterface<CrowdedCase> {};

// Regression: a range of exactly two decades labelled every value 1 to 9 of a decade, and the
// labels ran together ("500600700800900"). Where a pattern's labels do not keep apart, the axis
// takes the next sparser one; a linear axis takes a sparser spacing. The recording surface
// measures 0.2 cm per character and 0.4 cm of height.
TEST_P(CrowdedLabelTest, RegressionTwoDecadesRanTheLabelsTogether) {
  const CrowdedCase& c = GetParam();
  plot.DefUserField(1, 2, 12, 2, 2 + c.height);
  plot.AxisProperties.Digits = c.digits;
  plot.DefUserScale(1, c.types, c.scanf, c.scend);
  const double g = plot.GetGrid(1);
  plot.PlotColAxis(1, 3, g, plot.GetFGrid(1, g), kPrefix, 0);
  const auto texts = Texts();
  ASSERT_GE(texts.size(), 2u) << c.what;
  const bool vertical = c.types.Has(TScaleType::stVert);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const TPoint a = texts[i - 1].From;
    const TPoint b = texts[i].From;
    if (vertical) {
      EXPECT_GE(std::abs(b.Y - a.Y), 40) << c.what << ": " << texts[i].Text;
    } else {
      const int widthA = 20 * TRecordingSurface::CharacterCount(texts[i - 1].Text);
      EXPECT_GE(b.X - a.X, widthA) << c.what << ": " << texts[i - 1].Text << texts[i].Text;
    }
  }
  if (!c.labels.empty()) {
    EXPECT_EQ(Labels(), c.labels) << c.what;
  }
}

constexpr TScaleTypes kVertLog{TScaleType::stLog, TScaleType::stVert};

INSTANTIATE_TEST_SUITE_P(
    Ranges, CrowdedLabelTest,
    ::testing::Values(
        CrowdedCase{"two decades", kHorLog, 100, 10000, 10, -999, {"500", "1,0k", "5,0k"}},
        CrowdedCase{"two decades begun", kHorLog, 1, 50, 10, -999, {"5,0", "10"}},
        CrowdedCase{"one decade", kHorLog, 1, 10, 10, -999, {"2,0", "3,0", "4,0", "5,0"}},
        CrowdedCase{"a factor of three", kHorLog, 1, 3, 10, -999, {"1,5", "2,0", "2,5"}},
        CrowdedCase{"vertical, two decades", kVertLog, 0.01, 1, 5, -999, {"50m", "0,10", "0,50"}},
        CrowdedCase{"long linear labels", kHorLin, 0, 1000, 10, 9,
                    {"0,00000000", "1,0000000k"}},
        CrowdedCase{"linear labels stacked in a low field", kVertLin, 0, 10, 1, -999,
                    {"0", "10"}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

struct PlacementCase {
  bool vertical;
  TAxisStyles style;
  TPoint at;  // top-left of the cell of the label "5,0" (0.6 cm wide) at the value 5
  int escapement;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << (c.vertical ? "vertical" : "horizontal");
  PrintStyles(c.style, os);
}

class LabelPlacementTest : public AxisTest, public ::testing::WithParamInterface<PlacementCase> {};

// One label at the value 5, whose user coordinate is 7; the axis at 3, labels 0.25 away.
TEST_P(LabelPlacementTest, PutsLabelsOnTheChosenSide) {
  const PlacementCase& c = GetParam();
  plot.DefUserScale(1, c.vertical ? kVertLin : kHorLin, 4, 6);
  plot.PlotColAxis(1, 3, 5, 5, c.style + TAxisStyle::asPrefix, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "5,0");
  EXPECT_EQ(texts[0].From, c.at) << "style bits " << c.style.Bits();
  EXPECT_EQ(texts[0].Font.Escapement, c.escapement);
  EXPECT_EQ(plot.GetTextDir(), 0) << "the direction is restored";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, LabelPlacementTest,
    ::testing::Values(PlacementCase{false, {TAxisStyle::asBottom}, {670, 279}, 0},
                      PlacementCase{false, {TAxisStyle::asTop}, {670, 361}, 0},
                      PlacementCase{false, {TAxisStyle::asRight}, {670, 361}, 0},
                      // asRotate turns only the labels of a vertical axis.
                      PlacementCase{false, {TAxisStyle::asRotate}, {670, 279}, 0},
                      PlacementCase{true, {TAxisStyle::asLeft}, {215, 720}, 0},
                      PlacementCase{true, {TAxisStyle::asRight}, {325, 720}, 0},
                      PlacementCase{true, {TAxisStyle::asTop}, {325, 720}, 0},
                      PlacementCase{true, {TAxisStyle::asRotate}, {239, 670}, -900},
                      PlacementCase{
                          true, {TAxisStyle::asRotate, TAxisStyle::asRight}, {321, 670}, -900}),
    TCaseName());

TEST_F(AxisTest, AxisRestoresPenAndTextAttributes) {
  plot.SetColor(4);
  plot.SetLineWidth(7);
  plot.SetTextHeight(0.7);
  plot.SetTextStyle(2);
  plot.DefUserScale(1, kHorLin, 0, 10);
  plot.Axis(1, 3, 2, 2, kPrefix, 1);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].Pen.Color, 0xCC0000u);
  EXPECT_EQ(lines[0].Pen.Width, 2);
  EXPECT_EQ(Texts().at(0).Font.Height, -40);
  EXPECT_EQ(Texts().at(0).Font.Weight, 400);
  EXPECT_EQ(Texts().at(0).FontColor, 0xCC0000u);
  EXPECT_EQ(plot.PenColor(), 0x0000FFu);
  EXPECT_EQ(surface.Pen().Width, 7);
  EXPECT_NEAR(plot.GetTextHeight(), 0.7, 1e-6);
  EXPECT_EQ(plot.GetTextStyle(), TFontStyles{TFontStyle::fsBold});
}

TEST_F(AxisTest, AxisPropertiesSetDigitsSizesAndDistance) {
  plot.SetAxisProp(3, 0.3, 0.05, 0.5, 0.25, 0.1);
  EXPECT_EQ(plot.AxisProperties.Digits, 3);
  EXPECT_EQ(plot.AxisProperties.TSz, 0.3);
  EXPECT_EQ(plot.AxisProperties.LnTh, 0.05);
  EXPECT_EQ(plot.AxisProperties.Abst, 0.5);
  EXPECT_EQ(plot.AxisProperties.XG, 0.25);
  EXPECT_EQ(plot.AxisProperties.XF, 0.1);
  plot.DefUserScale(1, kHorLin, 0, 10);
  plot.PlotColAxis(1, 3, 5, 5, kPrefix, 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0,000", "5,00", "10,0"}));
  EXPECT_EQ(TicksOfLength(50).size(), 3u);
  EXPECT_EQ(TicksOfLength(20).size(), 8u);
  EXPECT_EQ(Lines().at(0).Pen.Width, 5);
  // Centred 0.5 below the axis, the cell of a 0.3 cm text: top at 2.5 + 0.1 × 0.27.
  EXPECT_EQ(Texts().at(0).From.Y, 253);
  EXPECT_EQ(Texts().at(0).Font.Height, -30);
}

TEST_F(AxisTest, AxisWithoutTextLeavesTheTextHeightAlone) {
  plot.SetTextHeight(0.7);
  plot.DefUserScale(1, kHorLog, 10, 1000);
  plot.PlotColAxis(1, 3, 0, 0, {TAxisStyle::asNoText}, 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(surface.Font().Height, -70);
}

TEST_F(AxisTest, ScaleNumberIsTakenByItsMagnitudeUpToEight) {
  plot.DefUserScale(1, kHorLin, 0, 10);
  plot.PlotColAxis(9, 3, 2, 2, kPrefix, 0);
  EXPECT_TRUE(surface.Records().empty());
  plot.PlotColAxis(-1, 3, 2, 2, kPrefix, 0);
  EXPECT_EQ(Labels().size(), 6u);
}

}  // namespace
