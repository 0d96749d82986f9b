/*
 * Drives a plot that draws on an enhanced metafile and checks the outcome in two ways. Some tests
 * parse the written bytes into records and count or inspect them, which shows whether pens, fonts
 * and the mapping are written more often than needed. The others convert the metafile to SVG and
 * compare points, colours and text attributes, with the expected positions computed from the
 * writer's own mapping and bounds. Both paths read the writer after the drawing calls, so a test
 * draws first and evaluates afterwards.
 */
#include "plot/emf_surface.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "gui_application.h"
#include "plot/winplot.h"
#include "svg_fit.h"
#include "tests/emf/emf_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// Record type numbers of the EMF format, matched against the type of the parsed records.
constexpr uint32_t kLineTo = 54;
constexpr uint32_t kPolyline16 = 87;
constexpr uint32_t kCreatePen = 38;
constexpr uint32_t kExtCreatePen = 95;
constexpr uint32_t kExtCreateFontIndirectW = 82;
constexpr uint32_t kSetWindowOrgEx = 10;
constexpr uint32_t kStretchDIBits = 81;
// Conversion and expected positions must use the same width, since TSvgFit scales by it.
constexpr int kSvgWidth = 600;

// A plot on the metafile: page 8 × 6, 1 cm margins, the plot field's top-left corner at the
// metafile's top-left corner, the field cleared white.
class EmfSurfaceTest : public ::testing::Test {
 protected:
  EmfSurfaceTest() {
    EnsureGuiApplication();
    plot.SetPlotField({8, 6}, {1, 1, 1, 1});
    plot.SetClipWindow(plot.WindField);
    plot.StartPlot(true, 15);
    // The frame counts in 0.01 mm, so this is 60 × 40 mm, the size of the 6 × 4 cm plot field.
    emf.Writer().SetFrame({0, 0, 6000, 4000});
  }

  std::vector<emftest::TRecord> Records() {
    return emftest::ParseRecords(emf.Writer().Bytes());
  }

  // Goes through a real file in the test's own folder. A failed save is recorded but does not stop
  // the test, because ASSERT cannot be used in a function that returns a value; callers therefore
  // assert svg.ok before they look at elements.
  emftest::TSvg Convert() {
    const std::string path = (dir.Path() / "page.emf").string();
    EXPECT_TRUE(emf.Writer().SaveToFile(path));
    return emftest::ConvertWithEmf2Svg(path, kSvgWidth);
  }

  // Expects an SVG point (inside the translating group) at a logical point.
  void ExpectAt(const emftest::TSvgPoint& svg, TPoint logical, const char* what) {
    // Built anew on each call from the writer's current mapping and bounds, so it fits the SVG
    // only if nothing was drawn after the conversion.
    const TSvgFit fit(emf.Writer(), kSvgWidth);
    EXPECT_NEAR(svg.x, fit.SvgX(logical.X), 0.05) << what;
    EXPECT_NEAR(svg.y, fit.SvgY(logical.Y), 0.05) << what;
  }

  TTempFolder dir{"emf-surface"};
  TEmfSurface emf;
  // Declared after emf because it holds a pointer to it: members are destroyed in reverse order,
  // so the plot goes first.
  TPlot plot{&emf};
};

TEST_F(EmfSurfaceTest, CurveWithOnePenWritesOnePen) {
  plot.SetColor(4);
  plot.SetLineWidth(3);
  plot.CPlot(1.5, 1.5, 3, 0);
  // A zigzag of 100 strokes with one pen; a pen record per stroke would push the count far above
  // two.
  for (int k = 1; k <= 100; ++k) plot.CPlot(1.5 + k * 0.04, 1.5 + (k % 7) * 0.3, 2, 0);
  plot.SetColor(1);
  plot.CPlot(6, 4, 2, 0);
  const auto records = Records();
  // Both kinds of pen record are added up, so the test does not depend on which one the surface
  // chooses.
  EXPECT_EQ(
      emftest::OfType(records, kCreatePen).size() + emftest::OfType(records, kExtCreatePen).size(),
      2u)
      << "the red pen and the blue one";
  EXPECT_EQ(emftest::OfType(records, kSetWindowOrgEx).size(), 1u) << "the mapping once";
}

TEST_F(EmfSurfaceTest, LinesArriveWhereThePlotPutThem) {
  plot.SetColor(4);
  plot.SetLineWidth(5);
  plot.SetLineStyle(3);
  plot.CPlot(1.5, 1.5, 3, 0);
  plot.CPlot(6, 1.5, 2, 0);
  const emftest::TSvg svg = Convert();
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto paths = svg.Elements("path");
  ASSERT_EQ(paths.size(), 1u) << svg.text;
  EXPECT_TRUE(paths[0].Has("stroke=\"#FF0000\""));
  EXPECT_TRUE(paths[0].Has("stroke-dasharray"));
  ASSERT_EQ(paths[0].points.size(), 2u);
  ExpectAt(paths[0].points[0], {150, 150}, "start");
  ExpectAt(paths[0].points[1], {600, 150}, "end");
}

// Each polyline carries its own start, so one begun after a pen change goes on from the point
// where the previous one ended.
TEST_F(EmfSurfaceTest, ConnectedLinesBecomeOnePolylinePerPenAndRun) {
  plot.SetColor(4);
  plot.CPlot(1.5, 1.5, 3, 0);
  plot.CPlot(3, 1.5, 2, 0);
  // Pen code 3 moves and 2 draws. This move changes nothing in position, so the first run keeps
  // three points: (150, 150), (300, 150) and (300, 300).
  plot.CPlot(3, 1.5, 3, 0);  // a move to where the line ends keeps it going
  plot.CPlot(3, 3, 2, 0);
  plot.SetColor(1);
  plot.CPlot(5, 3, 2, 0);
  plot.CPlot(2, 4, 3, 0);
  plot.CPlot(5, 4, 2, 0);
  const auto records = Records();
  EXPECT_TRUE(emftest::OfType(records, kLineTo).empty());
  const auto polylines = emftest::OfType(records, kPolyline16);
  ASSERT_EQ(polylines.size(), 3u);
  const std::vector<uint8_t> bytes = emf.Writer().Bytes();
  const uint32_t counts[] = {3, 2, 2};
  for (size_t i = 0; i < 3; ++i) {
    // A polyline record starts with type and size (8 bytes) and its bounds (16 bytes), so the
    // point count lies at byte 24.
    EXPECT_EQ(emftest::U32At(bytes, polylines[i].offset + 24), counts[i]) << "polyline " << i;
  }

  const emftest::TSvg svg = Convert();
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto paths = svg.Elements("path");
  ASSERT_EQ(paths.size(), 3u) << svg.text;
  const std::vector<std::vector<TPoint>> expected = {
      {{150, 150}, {300, 150}, {300, 300}}, {{300, 300}, {500, 300}}, {{200, 400}, {500, 400}}};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(paths[i].points.size(), expected[i].size()) << svg.text;
    for (size_t k = 0; k < expected[i].size(); ++k) {
      ExpectAt(paths[i].points[k], expected[i][k], "corner");
    }
  }
  EXPECT_TRUE(paths[0].Has("stroke=\"#FF0000\""));
  EXPECT_TRUE(paths[1].Has("stroke=\"#0000CC\""));
}

TEST_F(EmfSurfaceTest, TextKeepsItsWordsColourAndStyle) {
  plot.SetTextHeight(0.5);
  // The colour has red in its lowest byte, so 0x0000FF comes out as #FF0000 in the SVG.
  plot.PlotColStr(2, 4, "Dämpfung U_a", true, 0, 0x0000FF);
  plot.SetTextStyle(3);
  plot.PlotColStr(2, 2, "Fett", true, 0, 0);
  const emftest::TSvg svg = Convert();
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto texts = svg.Elements("text");
  // The underscore lowers the "a" and splits the first string in two; with "Fett" that makes three
  // elements.
  ASSERT_EQ(texts.size(), 3u) << svg.text;
  EXPECT_EQ(texts[0].content, "Dämpfung U");
  EXPECT_EQ(texts[1].content, "a");
  EXPECT_TRUE(texts[0].Has("fill=\"#FF0000\""));
  EXPECT_TRUE(texts[0].Has("font-family=\"Arial\""));
  EXPECT_TRUE(texts[0].Has("font-weight=\"400\""));
  EXPECT_TRUE(texts[2].Has("font-weight=\"600\""));
  EXPECT_TRUE(texts[2].Has("font-style=\"italic\""));
  const TSvgFit fit(emf.Writer(), kSvgWidth);
  double x0 = 0, x1 = 0, size = 0;
  // Stops here if an attribute is missing, as the zeros set above would otherwise be compared as
  // if they had been read.
  ASSERT_TRUE(texts[0].Number("x", x0) && texts[1].Number("x", x1) &&
              texts[0].Number("font-size", size));
  EXPECT_NEAR(x0, fit.SvgX(200), 0.05);
  EXPECT_NEAR(size, 50 * fit.ScaleY(), 0.05);
  // The lowered "a" follows the measured width of the first segment and the 0.2 mm gap.
  const double first = plot.GetTextWidth("Dämpfung U") * 100 + 2;
  EXPECT_NEAR(fit.LogicalX(x1) - fit.LogicalX(x0), first, 1.0);
}

TEST_F(EmfSurfaceTest, TextTurnedCounterClockwiseReadsUpwards) {
  plot.SetTextHeight(0.5);
  plot.SetTextDir(90);
  plot.PlotColStr(5, 2, "Hoch", false, 0, 0);
  // The direction stays at 90; the reversal alone makes the second text run downwards.
  plot.SetReverseDir(true);
  plot.PlotColStr(3, 4, "Runter", false, 0, 0);
  const emftest::TSvg svg = Convert();
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto texts = svg.Elements("text");
  ASSERT_EQ(texts.size(), 2u) << svg.text;
  // The SVG's y axis points down: turning by -90 degrees there reads upwards.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(texts[0].attributes, m, std::regex("rotate\\((-?[0-9.]+)")));
  EXPECT_EQ(std::stod(m[1]), -90) << texts[0].attributes;
  ASSERT_TRUE(std::regex_search(texts[1].attributes, m, std::regex("rotate\\((-?[0-9.]+)")));
  EXPECT_EQ(std::stod(m[1]), 90) << texts[1].attributes;
}

TEST_F(EmfSurfaceTest, ScreenMappingIsWrittenAsItIs) {
  plot.SetScreenWindowEx({300, 200}, {0, 0}, {1, 1});
  plot.CPlot(4, 3, 3, 0);
  plot.CPlot(7, 3, 2, 0);
  const emftest::TSvg svg = Convert();
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto paths = svg.Elements("path");
  ASSERT_EQ(paths.size(), 1u) << svg.text;
  ExpectAt(paths[0].points[0], {400, 300}, "start");
  ExpectAt(paths[0].points[1], {700, 300}, "end");
  // Half a pixel per unit on the reference device: the field's middle is pixel (150, 100).
  const TPoint middle = emf.Writer().LogicalToDevice({400, 300});
  // The field begins at 100 on the left and 500 at the top: (400 - 100) × 0.5 = 150 and, with y
  // flipped, (500 - 300) × 0.5 = 100.
  EXPECT_EQ(middle.X, 150);
  EXPECT_EQ(middle.Y, 100);
}

TEST_F(EmfSurfaceTest, FontRecordsOnlyWhenTheFontChanges) {
  plot.SetTextHeight(0.4);
  for (int i = 0; i < 5; ++i) plot.PlotColStr(2, 2 + 0.5 * i, "10^3", true, 1, 0);
  plot.SetTextHeight(0.3);
  plot.PlotColStr(2, 1.5, "x", true, 1, 0);
  // One record for each height used: the raised 3 shares the font of the 10, and the repeats add
  // none.
  EXPECT_EQ(emftest::OfType(Records(), kExtCreateFontIndirectW).size(), 2u);
}

TEST_F(EmfSurfaceTest, ImagesBecomeBitmapRecords) {
  plot.PlotImage(2, 2, 1, 0, {2, 1, {0xFFFF0000, 0xFF0000FF}});
  // A 2 × 2 image needs four pixel values and gets one; the count of one below shows that it
  // leaves no record.
  plot.PlotImage(2, 2, 1, 0, {2, 2, {0xFFFF0000}});  // too few pixels: refused
  EXPECT_EQ(emftest::OfType(Records(), kStretchDIBits).size(), 1u);
}

}  // namespace
