/*
 * Places strings through TPlot and checks where the recorded pieces start and with which font and
 * colour they are written; the last two tests check number formatting without a plot. A string is
 * split at its markup into segments, which are then positioned from the alignment, the user
 * origin, the text direction and the edges of the field. The simple character width of the
 * recording surface makes these positions computable by hand. Text height, style, direction and
 * font are state of the plot and must be set before the text is written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_fixture.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

// The recording surface measures half the font height per character: with a text height of
// 0.4 cm a character is 0.2 cm wide, and e = 0.9 × 0.4 = 0.36 cm.
class TextTest : public PlotFixture {
 protected:
  TextTest() {
    plot.StartPlot(true, 15);
    // Has to follow StartPlot, which sets its own font height and would replace this one.
    plot.SetTextHeight(0.4);
    surface.Clear();
  }
};

struct AlignCase {
  uint16_t align;
  TPoint at;  // top-left of the cell of "AB" (0.4 cm wide) placed at (10, 10)
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << "align " << c.align; }

class AlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// The point stays fixed at (10, 10), so the differences in the recorded start come from the
// alignment code alone.
TEST_P(AlignTest, PutsTheReferencePointOfTheTextAtThePoint) {
  plot.PlotColStr(10, 10, "AB", true, GetParam().align, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].From, GetParam().at) << "align " << GetParam().align;
}

// Codes 1 to 3 start the text at the point, 4 to 6 centre it (half the width, 20 units) and 7 to 9
// end it there (40 units). Within a group the start drops by 16 units: 1036, 1020, 1004. Code 0
// leaves the cell's corner at the point. Of larger codes the last digit counts, so 11 acts as 1
// and 15 as 5.
INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{0, {1000, 1000}}, AlignCase{1, {1000, 1036}},
                                           AlignCase{2, {1000, 1020}}, AlignCase{3, {1000, 1004}},
                                           AlignCase{4, {980, 1036}}, AlignCase{5, {980, 1020}},
                                           AlignCase{6, {980, 1004}}, AlignCase{7, {960, 1036}},
                                           AlignCase{8, {960, 1020}}, AlignCase{9, {960, 1004}},
                                           AlignCase{11, {1000, 1036}},
                                           AlignCase{15, {980, 1020}}),
                         TCaseName());

// With format false the markup characters are drawn like any others; the segments are listed in
// the order of output.
struct MarkupCase {
  const char* text;
  bool format;
  uint16_t align;
  std::vector<std::pair<TPoint, std::string>> segments;
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
  *os << "'" << c.text << "' align " << c.align << (c.format ? "" : " plain");
}

class MarkupTest : public TextTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupTest, RaisesAndLowersSegments) {
  const MarkupCase& c = GetParam();
  plot.PlotColStr(10, 10, c.text, c.format, c.align, 0);
  std::vector<std::pair<TPoint, std::string>> segments;
  for (const auto& t : Texts()) segments.emplace_back(t.From, t.Text);
  EXPECT_EQ(segments, c.segments) << "text '" << c.text << "' format " << c.format;
}

// Each "^" raises by 0.4 e = 0.144 cm; segments follow with a gap of 0.02 cm.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupTest,
    ::testing::Values(MarkupCase{"10^3", true, 0, {{{1000, 1000}, "10"}, {{1042, 1014}, "3"}}},
                      MarkupCase{
                          "10^-3_ s",
                          true,
                          0,
                          {{{1000, 1000}, "10"}, {{1042, 1014}, "-3"}, {{1084, 1000}, " s"}}},
                      MarkupCase{"U_a", true, 0, {{{1000, 1000}, "U"}, {{1022, 986}, "a"}}},
                      // Two raises with an empty segment (and its gap) between them.
                      MarkupCase{"A^^B", true, 0, {{{1000, 1000}, "A"}, {{1024, 1029}, "B"}}},
                      MarkupCase{"A^", true, 0, {{{1000, 1000}, "A"}}},
                      // Right-aligned: the width leaves out the markup that is not drawn, and
                      // counts it where it is drawn, so that the text ends at the point.
                      MarkupCase{"10^3", true, 7, {{{940, 1036}, "10"}, {{982, 1050}, "3"}}},
                      MarkupCase{"U_a", false, 7, {{{940, 1036}, "U_a"}}},
                      MarkupCase{"AB", true, 0, {{{1000, 1000}, "AB"}}}),
    TCaseName());

// Centred on a point 0.3 cm from the field's edge, a text 1.0 wide would start 0.2 cm outside:
// it starts at the edge, and its raised part moves along instead of falling onto the first.
TEST_F(TextTest, RegressionCentredMarkupTextNearTheEdgeMovesAsAWhole) {
  // The text would start at 1.3 - 0.5 = 0.8 cm and is moved to 1.0. The raised part follows at 1.0
  // + 0.8 + 0.02 = 1.82 cm.
  plot.PlotColStr(1.3, 10, "ABCD^2", true, 5, 0);
  EXPECT_EQ(Texts().at(0).From, (TPoint{100, 1020}));
  EXPECT_EQ(Texts().at(1).From, (TPoint{182, 1034}));
}

// The height is limited once for the whole text, before the segments are shifted, so the lowered
// part still lies 14 units below the first: 2870 - 14.4 gives 2856.
TEST_F(TextTest, TextBeyondTheTopStartsAtTheTopEdge) {
  plot.PlotColStr(10, 40, "U_a", true, 0, 0);
  EXPECT_EQ(Texts().at(0).From, (TPoint{1000, 2870}));
  EXPECT_EQ(Texts().at(1).From, (TPoint{1022, 2856}));
}

TEST_F(TextTest, TextFollowsTheUserOrigin) {
  plot.CPlot(2, 3, -3, 0);
  plot.PlotColStr(1, 1, "A", true, 0, 0);
  EXPECT_EQ(Texts().at(0).From, (TPoint{300, 400}));
}

// At 90 degrees the advance of 42 units goes into y and the raise of 14 is taken from x.
// Escapement counts tenths of a degree, and the reverse direction flips its sign.
TEST_F(TextTest, RotatedTextRunsUpAndRaisesToTheLeft) {
  plot.SetTextDir(90);
  plot.PlotColStr(10, 10, "10^3", true, 0, 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].From, (TPoint{1000, 1000}));
  EXPECT_EQ(texts[1].From, (TPoint{986, 1042}));
  EXPECT_EQ(texts[0].Font.Escapement, -900);
  plot.SetReverseDir(true);
  plot.PlotColStr(10, 10, "A", true, 0, 0);
  EXPECT_EQ(Texts().back().Font.Escapement, 900);
}

// Colour and style belong to the output of the text: the surface font must keep its green and its
// normal weight. The negative height is the Windows way to ask for a character height, here 0.4 cm
// = 40 units.
TEST_F(TextTest, OutputFontAndColourHoldOnlyWhileTheTextIsWritten) {
  surface.SetFontColor(0x00FF00);
  plot.SetTextStyle(3);
  plot.SetTransparent(true);
  plot.PlotColStr(10, 10, "A", true, 0, 0x0000FF);
  const auto t = Texts().at(0);
  EXPECT_EQ(t.FontColor, 0x0000FFu);
  EXPECT_EQ(t.Font.Height, -40);
  EXPECT_EQ(t.Font.Weight, 600);
  EXPECT_TRUE(t.Font.Italic);
  EXPECT_TRUE(t.Transparent);
  EXPECT_EQ(surface.Font().Color, 0x00FF00u);
  EXPECT_EQ(surface.ActiveFont().Weight, 400);  // the surface font is back
  // PlotStr takes a table number where PlotColStr takes the colour itself.
  plot.PlotStr(10, 10, "A", true, 0, 2);
  EXPECT_EQ(Texts().back().FontColor, 0x00B200u);
}

// Codes outside the known ones give plain text and do not keep the previous style.
TEST_F(TextTest, TextStyleCodes) {
  const std::vector<std::pair<int, TFontStyles>> cases = {
      {0, {}},
      {1, {TFontStyle::fsItalic}},
      {2, {TFontStyle::fsBold}},
      {3, {TFontStyle::fsBold, TFontStyle::fsItalic}},
      {5, {}},
      {-1, {}}};
  for (const auto& [code, style] : cases) {
    plot.SetTextStyle(code);
    EXPECT_EQ(plot.GetTextStyle(), style) << "code " << code;
  }
}

// Names are compared without regard to case, so "arial" leaves "Arial" in place. The font named in
// PlotFontStr, unlike a text colour, stays set afterwards.
TEST_F(TextTest, FontNameChangesOnlyWhenItReallyDiffers) {
  plot.SetTextFont("arial");
  EXPECT_EQ(surface.Font().Name, "Arial");
  plot.PlotFontStr(10, 10, "A", true, 0, 0, "Courier");
  EXPECT_EQ(Texts().at(0).Font.Name, "Courier");
  EXPECT_EQ(surface.Font().Name, "Courier");
}

// 12 / 72 inch is 0.4233 cm, rounded to 42 units; the height read back is that of the rounded
// font.
TEST_F(TextTest, TextSizeInPointsSetsTheHeight) {
  plot.SetTextSize(12);
  EXPECT_EQ(surface.Font().Height, -42);  // 12 pt = 4.23 mm
  EXPECT_NEAR(plot.GetTextHeight(), 0.42, 1e-6);
}

// Three of the five characters in "10^3_" are drawn, 3 × 0.2 = 0.6 cm. StrTrunc keeps whole
// characters that fit, and an exact fit counts: 0.8 cm holds all four. In UTF-8 the micro sign has
// two bytes but one character's width, so a cut by bytes would split it.
TEST_F(TextTest, WidthAndTruncationLeaveMarkupOut) {
  EXPECT_DOUBLE_EQ(plot.GetTextWidth("10^3_"), 0.6);
  EXPECT_EQ(plot.StrTrunc("", 5), "");
  EXPECT_EQ(plot.StrTrunc("ABCD", 0), "");
  EXPECT_EQ(plot.StrTrunc("ABCD", 0.5), "AB");
  EXPECT_EQ(plot.StrTrunc("ABCD", 0.8), "ABCD");
  EXPECT_EQ(plot.StrTrunc("a\u00B5b", 0.4), "a\u00B5");  // never cuts a character in two
}

TEST_F(TextTest, OemTextIsConvertedBeforeOutput) {
  plot.SetOEMConvert(true);
  // The literal is split because a hex escape takes in all hex digits that follow: the b and e of
  // "ber" would become part of \x81. The last byte, \xB3, comes out as a space.
  plot.PlotColStr(10, 10,
                  "\x15 \x81"
                  "ber \xB3",
                  false, 0, 0);
  EXPECT_EQ(Texts().at(0).Text, "§ über  ");
}

struct NumberCase {
  double value;
  int n;
  const char* plot;  // FloatToPlotStr
};

// The closing "_" ends the raise, so that text appended to the number returns to the base line.
// Values such as 20 and 1234.6 stay without an exponent, and the latter is rounded to a whole
// number.
TEST(FloatToPlotStr, RaisesTheExponent) {
  const std::vector<NumberCase> cases = {{1500, 2, "1,5\u00B710^3_"},
                                         {20, 2, "20"},
                                         {4700, 0, "4,7\u00B710^3_"},
                                         {0.001, 3, "1,00\u00B710^-3_"},
                                         {1234.6, 1, "1235"}};
  for (const NumberCase& c : cases) {
    EXPECT_EQ(TPlot::FloatToPlotStr(c.value, c.n), c.plot) << c.value << " n " << c.n;
  }
}

// A negative count rounds to tens, hundreds and so on, with halves going away from zero: 1250
// gives 1300 and -1250 gives -1300, unlike the even rounding of coordinates. ZNumb puts a space
// between groups of three digits, and its result may be longer than ten characters.
TEST(ANumb, FixedDecimalsOrRoundedToAPowerOfTen) {
  const TSeparatorGuard comma(',');
  EXPECT_EQ(TPlot::ANumb(1234.5678, 2), "1234,57");
  EXPECT_EQ(TPlot::ANumb(1250, -2), "1300");
  EXPECT_EQ(TPlot::ANumb(-1250, -2), "-1300");
  EXPECT_EQ(TPlot::ANumb(1249, -2), "1200");
  EXPECT_EQ(TPlot::ANumb(12345678.9, 3), "12345678,9");  // cut to ten characters
  EXPECT_EQ(TPlot::ZNumb(1234567.891, 2), "1 234 567,89");
  EXPECT_EQ(TPlot::ZNumb(-1234, 0), "-1 234");
  EXPECT_EQ(TPlot::ZNumb(123.4567, 3), "123,457");
}

}  // namespace
