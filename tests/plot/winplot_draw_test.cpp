/*
 * Draws with a TPlot onto a recording surface and compares the recorded fills, lines and images
 * with expected coordinates in surface units, 100 to the centimetre, y growing upwards. DrawTest
 * starts the plot and then empties the record, so that a test sees what its own calls produced.
 * Tables of cases feed CPlot with pen modes and marks, and Segments reduces the recorded lines to
 * their end points. Pen, brush, user origin and position carry over from one call to the next, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plot_fixture.h"
#include "tests/case_name.h"

namespace {

using Segment = std::pair<TPoint, TPoint>;

// Keeps the order and direction of the strokes but drops the pen. The same figure drawn backwards
// or from another corner therefore fails the comparison; tests that care about the pen read the
// records or the surface.
std::vector<Segment> Segments(const std::vector<TRecordingSurface::TRecord>& lines) {
  std::vector<Segment> segments;
  for (const auto& line : lines) segments.emplace_back(line.From, line.To);
  return segments;
}

class DrawTest : public PlotFixture {
 protected:
  DrawTest() {
    plot.StartPlot(true, 15);
    // Has to follow StartPlot, which fills the field: with that fill still on record, the tests
    // that expect exactly one fill, or none, would fail.
    surface.Clear();
  }
};

// Uses its own surface because the fixture has already cleared the record of its StartPlot.
TEST_F(DrawTest, StartPlotClearsTheFieldWhiteWithABlackPen) {
  TRecordingSurface fresh;
  TPlot p(&fresh);
  p.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
  p.StartPlot(true, 15);
  const auto fills = fresh.Of(TKind::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Rect, p.WindField);
  EXPECT_EQ(fills[0].Brush, (TBrush{0xFFFFFF, TBrushStyle::bsSolid}));
  EXPECT_EQ(fresh.Pen(), (TPen{0x000000, 1, TPenStyle::psSolid, TPenMode::pmCopy}));
  EXPECT_EQ(fresh.Font().Name, "Arial");
  EXPECT_EQ(fresh.Font().Height, 50);  // the cell height of 0.5 cm
  EXPECT_EQ(p.GetBackColor(), 15);
  EXPECT_EQ(p.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(p.SymbolHeight, 0.4);
  EXPECT_EQ(fresh.Position(), (TPoint{100, 100}));  // MoveA(0, 0), held at the field
}

// Without clearing, only the stored background colour changes: the pen keeps the width of 5 set
// just before, and no fill is recorded.
TEST_F(DrawTest, InitPlotWithoutClearingTouchesNoSurfaceState) {
  plot.SetLineWidth(5);
  plot.InitPlot(false, 0x123456);
  EXPECT_TRUE(surface.Of(TKind::Fill).empty());
  EXPECT_EQ(surface.Pen().Width, 5);
  EXPECT_EQ(plot.BackColor(), 0x123456u);
}

// Moving the origin to (2, 3) shifts UserField the other way, so that it still covers the same
// paper: left 1 - 2 = -1, top 28.7 - 3 = 25.7. InitPlot must undo both together; resetting the
// origin alone would leave the field displaced.
TEST_F(DrawTest, InitPlotFoldsTheUserOriginIntoTheUserField) {
  plot.CPlot(2, 3, -3, 0);
  ExpectRectNear(plot.UserField, {-1, 25.7, 18, -2});
  plot.InitPlot(false, 0xFFFFFF);
  ExpectRectNear(plot.UserField, plot.PlotField);
  EXPECT_EQ(plot.GetUserOrigin(), (TFPoint{0, 0}));
  EXPECT_EQ(plot.GetPosit(), (TFPoint{0, 0}));
}

// One CPlot call: x and y are centimetres from the current user origin, which an earlier step may
// have moved.
struct CPlotStep {
  double x, y;
  int penMode, mark;
};

struct CPlotCase {
  const char* name;
  std::vector<CPlotStep> steps;
  std::vector<Segment> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CPlotCase; without it a failing case would be shown as raw bytes.
void PrintTo(const CPlotCase& c, std::ostream* os) { *os << c.name; }

class CPlotTest : public DrawTest, public ::testing::WithParamInterface<CPlotCase> {};

TEST_P(CPlotTest, DrawsTheExpectedLines) {
  const CPlotCase& c = GetParam();
  // Fixes the size of the marks: 0.4 cm gives arms of 20 units, as in 480 to 520 around 500.
  plot.SetSymbolSize(0.4);
  for (const CPlotStep& s : c.steps) plot.CPlot(s.x, s.y, s.penMode, s.mark);
  EXPECT_EQ(Segments(Lines()), c.lines) << c.name;
}

// Mode 1 repeats the last choice between drawing (2) and moving (3), and starts as moving. A
// negative mode also makes the target the new origin: after (2, 3, -3) the point (0, 0) is (200,
// 300), and drawing to it records a line of zero length, which shows that the pen was already
// there. In the last case x = 50 would be 5000 units and is held at the right border, 2000.
INSTANTIATE_TEST_SUITE_P(
    PenModes, CPlotTest,
    ::testing::Values(CPlotCase{"pen up after InitPlot: 1 moves", {{5, 5, 1, 0}}, {}},
                      CPlotCase{"1 draws after 2",
                                {{5, 5, 3, 0}, {6, 5, 2, 0}, {6, 7, 1, 0}},
                                {{{500, 500}, {600, 500}}, {{600, 500}, {600, 700}}}},
                      CPlotCase{"1 moves after 3",
                                {{5, 5, 2, 0}, {6, 5, 3, 0}, {6, 7, 1, 0}},
                                {{{100, 100}, {500, 500}}}},
                      CPlotCase{"negative mode moves the user origin",
                                {{2, 3, -3, 0}, {0, 0, 2, 0}, {1, 0, 2, 0}},
                                {{{200, 300}, {200, 300}}, {{200, 300}, {300, 300}}}},
                      CPlotCase{"12 acts as 2, -13 as 3 with an origin move",
                                {{5, 5, -13, 0}, {1, 1, 12, 0}},
                                {{{500, 500}, {600, 600}}}},
                      CPlotCase{"mode 0 marks without a line",
                                {{5, 5, 0, 1}},
                                {{{480, 500}, {520, 500}}, {{500, 520}, {500, 480}}}},
                      CPlotCase{"mode 5 draws nothing, not even the mark", {{5, 5, 5, 1}}, {}},
                      CPlotCase{"an unknown mark draws nothing", {{5, 5, 3, 9}}, {}},
                      CPlotCase{"a line beyond the field runs to its border",
                                {{5, 5, 3, 0}, {50, 5, 2, 0}},
                                {{{500, 500}, {2000, 500}}}}),
    TCaseName());

// A mark is made of strokes that move the pen, so it has to be brought back to the point;
// otherwise the next line drawn by CPlot would start at the end of the last stroke.
TEST_F(DrawTest, PenStaysWhereTheMarkerStarted) {
  plot.SetSymbolSize(0.4);
  plot.CPlot(5, 5, 3, 2);
  EXPECT_EQ(surface.Position(), (TPoint{500, 500}));
  EXPECT_EQ(plot.GetPosit(), (TFPoint{5, 5}));
}

struct MarkerCase {
  int mark;
  std::vector<Segment> strokes;  // around (10, 10) cm with SymbolHeight 0.4: h = 20 units
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << "mark " << c.mark; }

class MarkerTest : public DrawTest, public ::testing::WithParamInterface<MarkerCase> {};

// Mode 3 moves without drawing, so the recorded lines are the strokes of the mark alone.
TEST_P(MarkerTest, StrokesAroundThePoint) {
  plot.SetSymbolSize(0.4);
  plot.CPlot(10, 10, 3, GetParam().mark);
  EXPECT_EQ(Segments(Lines()), GetParam().strokes) << "mark " << GetParam().mark;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkerTest,
    ::testing::Values(MarkerCase{1, {{{980, 1000}, {1020, 1000}}, {{1000, 1020}, {1000, 980}}}},
                      MarkerCase{2, {{{980, 980}, {1020, 1020}}, {{980, 1020}, {1020, 980}}}},
                      // t = 1.2 h = 24, k = 0.7 h = 14, apex at 2.16 k = 30.24.
                      MarkerCase{3,
                                 {{{976, 986}, {1024, 986}},
                                  {{1024, 986}, {1000, 1030}},
                                  {{1000, 1030}, {976, 986}}}},
                      MarkerCase{4,
                                 {{{980, 980}, {1020, 980}},
                                  {{1020, 980}, {1020, 1020}},
                                  {{1020, 1020}, {980, 1020}},
                                  {{980, 1020}, {980, 980}}}},
                      // k = 0.4 h = 8.
                      MarkerCase{5,
                                 {{{980, 992}, {980, 1008}},
                                  {{980, 1008}, {992, 1020}},
                                  {{992, 1020}, {1008, 1020}},
                                  {{1008, 1020}, {1020, 1008}},
                                  {{1020, 1008}, {1020, 992}},
                                  {{1020, 992}, {1008, 980}},
                                  {{1008, 980}, {992, 980}},
                                  {{992, 980}, {980, 992}}}}),
    TCaseName());

// Codes outside the table are not errors: line style 7 gives a solid line and colour 20 gives
// white. SetBackColor returns the number it really used, so 20 and -1 both come back as 15.
TEST_F(DrawTest, PenSettingsHoldTheirCodesInRange) {
  plot.SetLineStyle(7);
  EXPECT_EQ(surface.Pen().Style, TPenStyle::psSolid);
  plot.SetLineStyle(2);
  EXPECT_EQ(surface.Pen().Style, TPenStyle::psDashDot);
  plot.SetLineStyle(1);
  EXPECT_EQ(surface.Pen().Style, TPenStyle::psDot);
  plot.SetColor(20);
  EXPECT_EQ(plot.PenColor(), 0xFFFFFFu);
  plot.SetColor(12);
  EXPECT_EQ(plot.PenColor(), 0x0080FFu);  // orange: red FF, green 80
  plot.SetLineWidth(2);
  EXPECT_EQ(surface.Pen().Width, 2);
  EXPECT_EQ(plot.GetLineWidth(), 2);
  EXPECT_EQ(plot.SetBackColor(20), 15);
  EXPECT_EQ(plot.SetBackColor(-1), 15);
  EXPECT_EQ(plot.SetBackColor(9), 9);
  EXPECT_EQ(plot.BackColor(), 0xFF7575u);
}

// The colour is given directly, not as a table number, and must reach the surface brush as well as
// the plot's own value.
TEST_F(DrawTest, BackColorPropertySetsTheBrush) {
  plot.SetBackColorRGB(0x00FF00);
  EXPECT_EQ(plot.BackColor(), 0x00FF00u);
  EXPECT_EQ(surface.Brush().Color, 0x00FF00u);
}

TEST_F(DrawTest, PlotRectFillsAndRestoresTheBrush) {
  // A brush unlike the one PlotRect needs in both colour and style, so that a partial restore
  // would show.
  surface.SetBrush({0x0000FF, TBrushStyle::bsClear});
  plot.CPlot(1, 1, -3, 0);  // user origin at (1, 1)
  // The corners may come in either order: x 4 and 2, y 1 and 3 are sorted and moved by the origin,
  // giving left 3, top 4, right 5 and bottom 2 cm.
  plot.PlotRect(4, 1, 2, 3, 0x00FF00);
  const auto fills = surface.Of(TKind::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Rect, (TRect{300, 400, 500, 200}));
  EXPECT_EQ(fills[0].Brush, (TBrush{0x00FF00, TBrushStyle::bsSolid}));
  EXPECT_EQ(surface.Brush(), (TBrush{0x0000FF, TBrushStyle::bsClear}));
}

// The box colour is a table number and stays behind as the background colour, unlike the brush of
// PlotRect.
TEST_F(DrawTest, ClrBoxTakesTheTableColourAsBackground) {
  plot.ClrBox(2, 2, 3, 3, 4);
  EXPECT_EQ(plot.GetBackColor(), 4);
  EXPECT_EQ(surface.Of(TKind::Fill).at(0).Brush.Color, 0x0000FFu);
}

// Width and height are in centimetres, and 0 means that the size is derived from the bitmap.
struct ImageCase {
  double w, h;
  TRect rect;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
  *os << "width " << c.w << ", height " << c.h;
}

class PlotImageTest : public DrawTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(PlotImageTest, PlacesTheLowerLeftCorner) {
  // The pixel vector must hold 40 × 20 = 800 entries to match the bitmap's size.
  const TBitmap bitmap{40, 20, std::vector<uint32_t>(800, 0xFF000000)};
  plot.PlotImage(2, 3, GetParam().w, GetParam().h, bitmap);
  const auto images = surface.Of(TKind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Rect, GetParam().rect);
}

// With both sizes 0 a pixel becomes one unit, 40 by 20. With width 4 alone the height keeps the
// proportions: 400 × 20 / 40 = 200, so the top is 300 + 200 = 500. With both given the image is
// stretched to 400 by 100.
INSTANTIATE_TEST_SUITE_P(Sizes, PlotImageTest,
                         ::testing::Values(ImageCase{0, 0, {200, 320, 240, 300}},
                                           ImageCase{4, 0, {200, 500, 600, 300}},
                                           ImageCase{4, 1, {200, 400, 600, 300}}),
                         TCaseName());

// Both calls take surface units, not centimetres. The frame runs round from its upper left corner
// and closes there; the crosshair ignores any frame and spans the whole WindField through its
// point. The pen they set is not put back, so later lines would inherit its colour, style and
// mode.
TEST_F(DrawTest, FrameAndCrosshairLeaveTheirPenBehind) {
  plot.PlotFrame({200, 800, 600, 400}, 0x0000FF, TPenStyle::psDot, TPenMode::pmXor);
  EXPECT_EQ(Segments(Lines()), (std::vector<Segment>{{{200, 800}, {600, 800}},
                                                     {{600, 800}, {600, 400}},
                                                     {{600, 400}, {200, 400}},
                                                     {{200, 400}, {200, 800}}}));
  EXPECT_EQ(surface.Pen(), (TPen{0x0000FF, 1, TPenStyle::psDot, TPenMode::pmXor}));
  // Drops the four frame lines, so that the next comparison sees only the crosshair.
  surface.Clear();
  plot.PlotCrosshair({500, 700}, 0x00FF00, TPenStyle::psSolid, TPenMode::pmNotXor);
  EXPECT_EQ(Segments(Lines()),
            (std::vector<Segment>{{{100, 700}, {2000, 700}}, {{500, 2870}, {500, 100}}}));
  EXPECT_EQ(surface.Pen().Mode, TPenMode::pmNotXor);
}

// The dot is a line one unit long, from 300 to 301. Its colour appears in the recorded pen only;
// afterwards the plot's pen colour reads black again.
TEST_F(DrawTest, PlotDotDrawsOneUnitInItsColour) {
  plot.PlotDot(3, 4, 0x0000FF);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].From, (TPoint{300, 400}));
  EXPECT_EQ(lines[0].To, (TPoint{301, 400}));
  EXPECT_EQ(lines[0].Pen.Color, 0x0000FFu);
  EXPECT_EQ(plot.PenColor(), 0u);
}

}  // namespace
