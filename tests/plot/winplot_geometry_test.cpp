/*
 * Checks the arithmetic that carries a point from user values through centimetres and surface
 * units to device pixels, and back again. The fixture supplies an A4 page with margins of 1 cm,
 * whose field of 19 by 27.7 cm is the base of the expected numbers. User scales map values onto
 * UserField, the user origin shifts centimetres, and the window settings decide how the surface
 * turns units into pixels. Scales, origin and units are state of the plot, so a test sets them
 * before it converts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plot_fixture.h"
#include "tests/case_name.h"

namespace {

using GeometryTest = PlotFixture;

// Rectangles are ordered left, top, right, bottom, and y grows upwards, so the top is the larger
// number: 29.7 - 1 = 28.7. The window rectangles are the same lengths times 100.
TEST_F(GeometryTest, A4PageWithOneCentimetreMargins) {
  EXPECT_EQ(plot.PlotField, (TFRect{1, 28.7, 20, 1}));
  EXPECT_EQ(plot.UserField, plot.PlotField);
  EXPECT_EQ(plot.WindField, (TRect{100, 2870, 2000, 100}));
  EXPECT_EQ(plot.PaperField, (TRect{0, 2970, 2100, 0}));
  EXPECT_EQ(plot.WindRand, (TRect{100, 100, 100, 100}));
}

struct ScaleCase {
  double x, y;
  TPoint raw;     // RawScale
  TPoint scaled;  // Scale: held inside WindField
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class ScaleTest : public PlotFixture, public ::testing::WithParamInterface<ScaleCase> {};

// RawScale shows the rounding before the limits of the field can hide it: 0.125 and 0.375 become
// 12 and 38, yet Scale holds both at 100.
TEST_P(ScaleTest, RoundsHalvesToEvenAndHoldsInsideTheField) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(plot.RawScale(c.x, c.y), c.raw) << "point (" << c.x << ", " << c.y << ")";
  EXPECT_EQ(plot.Scale(c.x, c.y), c.scaled) << "point (" << c.x << ", " << c.y << ")";
}

// Ties go to the even neighbour: 112.5 becomes 112, while 113.5 becomes 114. Converting a double
// that does not fit into an int is undefined in C++, so huge values must be limited first and NaN
// replaced by 0. The smallest int is written as a subtraction because 2147483648 itself is no int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Points, ScaleTest,
    ::testing::Values(ScaleCase{-5, 50, {-500, 5000}, {100, 2870}},
                      ScaleCase{30, -1, {3000, -100}, {2000, 100}},
                      ScaleCase{1.125, 1.375, {112, 138}, {112, 138}},
                      ScaleCase{1.135, 2.145, {114, 214}, {114, 214}},
                      ScaleCase{0.125, 0.375, {12, 38}, {100, 100}},
                      ScaleCase{10.015, 2.675, {1002, 268}, {1002, 268}},
                      // Beyond the 32-bit range and NaN: held at the field, never undefined.
                      ScaleCase{1e300, -1e300, {2147483647, -2147483647 - 1}, {2000, 100}},
                      ScaleCase{NAN, NAN, {0, 0}, {100, 100}}),
    TCaseName());

// With the origin at (2, 3) the point (1, 1) lies at (3, 4) cm; InvCScale has to take the origin
// off again.
TEST_F(GeometryTest, UserCoordinatesAddTheUserOrigin) {
  plot.CPlot(2, 3, -3, 0);
  EXPECT_EQ(plot.CScale(1, 1), (TPoint{300, 400}));
  const TFPoint back = plot.InvCScale(300, 400);
  EXPECT_DOUBLE_EQ(back.X, 1);
  EXPECT_DOUBLE_EQ(back.Y, 1);
}

// The vertical extent is negative because plot coordinates grow upwards and pixels downwards.
// Ratio compares the pixels per centimetre across with those down: (800 / 19) / (600 / 27.7),
// about 1.94.
TEST_F(GeometryTest, ScreenWindowMapsThePlotFieldOntoThePixels) {
  plot.SetScreenWindowEx({800, 600}, {0, 0}, {1, 1});
  EXPECT_EQ(surface.MapMode(), TMapMode::mmAnisotropic);
  EXPECT_EQ(surface.WindowOrg(), (TPoint{100, 2870}));
  EXPECT_EQ(surface.WindowExt(), (TPoint{1900, -2770}));
  EXPECT_EQ(surface.ViewportOrg(), (TPoint{0, 0}));
  EXPECT_EQ(surface.ViewportExt(), (TPoint{800, 600}));
  EXPECT_EQ(surface.LPtoDP({100, 2870}), (TPoint{0, 0}));
  EXPECT_EQ(surface.LPtoDP({2000, 100}), (TPoint{800, 600}));
  EXPECT_DOUBLE_EQ(plot.Ratio, 800 * 27.7 / (600 * 19.0));
}

struct ZoomCase {
  TPoint origin;  // percent
  TFPoint zoom;
  TPoint windowOrg;
  TPoint windowExt;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
  *os << "origin " << c.origin << ", zoom " << c.zoom.X << " x " << c.zoom.Y;
}

class ZoomTest : public PlotFixture, public ::testing::WithParamInterface<ZoomCase> {};

// The pixel size stays at 800 by 600, so the zoom can only act through the window's origin and
// extent.
TEST_P(ZoomTest, ShowsThePartOfTheFieldTheOriginChooses) {
  const ZoomCase& c = GetParam();
  plot.SetScreenWindowEx({800, 600}, c.origin, c.zoom);
  EXPECT_EQ(surface.WindowOrg(), c.windowOrg) << "origin " << c.origin << " zoom " << c.zoom.X;
  EXPECT_EQ(surface.WindowExt(), c.windowExt) << "origin " << c.origin << " zoom " << c.zoom.X;
}

// Zoom divides the extent, and the percentage chooses how much of the hidden rest to skip. Zoom 2
// shows 950 of 1900 units; at 50 percent the window starts at 100 + 475 = 575. Downwards the skip
// is subtracted: 2870 - 1385 = 1485. With zoom 0.5 nothing is hidden, so the percentage has no
// effect.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ZoomTest,
    ::testing::Values(ZoomCase{{100, 0}, {2, 1}, {1050, 2870}, {950, -2770}},
                      ZoomCase{{0, 0}, {2, 1}, {100, 2870}, {950, -2770}},
                      ZoomCase{{50, 0}, {2, 1}, {575, 2870}, {950, -2770}},
                      // Bottom end: the window moves down by the hidden part of the height.
                      ZoomCase{{0, 100}, {1, 2}, {100, 1485}, {1900, -1385}},
                      // Less than the whole field cannot move; a bad zoom shows the field.
                      ZoomCase{{100, 100}, {0.5, 0.5}, {100, 2870}, {3800, -5540}},
                      ZoomCase{{100, 100}, {0, -1}, {100, 2870}, {1900, -2770}}),
    TCaseName());

// The choice of margin moves the origin between the corner of the paper and that of the field.
// With the paper corner, the field begins at pixel (100, 100), since 2970 - 2870 = 100;
// SetClipWindow puts the corner of its rectangle at pixel (0, 0).
TEST_F(GeometryTest, PrintAndClipWindowsUseTheMetricMapping) {
  plot.SetPrintWindow(TShowMargin::shMargin);
  EXPECT_EQ(surface.MapMode(), TMapMode::mmLoMetric);
  EXPECT_EQ(surface.WindowOrg(), (TPoint{0, 2970}));
  EXPECT_EQ(surface.LPtoDP({0, 2970}), (TPoint{0, 0}));
  EXPECT_EQ(surface.LPtoDP({100, 2870}), (TPoint{100, 100}));  // 10 dots per mm, y down

  plot.SetPrintWindow(TShowMargin::shNoMargin);
  EXPECT_EQ(surface.WindowOrg(), (TPoint{100, 2870}));

  plot.SetClipWindow(plot.WindField);
  EXPECT_EQ(surface.MapMode(), TMapMode::mmLoMetric);
  EXPECT_EQ(surface.LPtoDP({100, 2870}), (TPoint{0, 0}));
  EXPECT_EQ(surface.LPtoDP({2000, 100}), (TPoint{1900, 2770}));
}

TEST_F(GeometryTest, ViewToWindowConvertsWithTheCurrentScale) {
  // Chosen so that a pixel covers exactly two units both ways: 1900 / 950 and 2770 / 1385.
  plot.SetScreenWindowEx({950, 1385}, {0, 0}, {1, 1});
  TPoint p{475, 1385};
  // Converts the point in place: x = 100 + 2 × 475 = 1050 and y = 2870 - 2 × 1385 = 100.
  plot.ViewToWindow(p);
  EXPECT_EQ(p, (TPoint{1050, 100}));
  plot.WindowToView(p);
  EXPECT_EQ(p, (TPoint{475, 1385}));
  uint16_t x = 0, y = 0;
  // The extents come back in unsigned 16-bit variables, so the negative height wraps to 65536 -
  // 2770 = 62766; a caller must cast it back to a signed type to get the direction.
  plot.GetActWindow(x, y);
  EXPECT_EQ(x, 1900);
  EXPECT_EQ(y, static_cast<uint16_t>(-2770));
}

// A plot without a surface must still convert coordinates and scales, because these need only the
// fields. Setting the window leaves Ratio at 0, drawing calls return without effect, and the
// queries answer 0. The scale puts 0 to 19 on a field 19 cm wide, so 9.5 lands at 1 + 9.5.
TEST(PlotWithoutSurface, ConvertsButSetsUpNoWindow) {
  TPlot plot;
  plot.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
  plot.SetScreenWindowEx({800, 600}, {0, 0}, {1, 1});
  EXPECT_EQ(plot.Ratio, 0);
  EXPECT_EQ(plot.Scale(-5, 50), (TPoint{100, 2870}));
  plot.DefUserScale(1, {TScaleType::stLin, TScaleType::stHor}, 0, 19);
  EXPECT_DOUBLE_EQ(plot.UserScale(1, 9.5), 10.5);
  plot.CPlot(1, 1, 2, 1);
  plot.PlotColAxis(1, 2, 1, 0, {}, 0);
  EXPECT_EQ(plot.PenColor(), 0u);
  EXPECT_EQ(plot.GetLineWidth(), 0);
  EXPECT_EQ(plot.GetTextWidth("abc"), 0);
}

// The printer page is in millimetres and the result in the plot's units: 203 mm is 20.3 cm, and
// 254 mm is 10 inches. Sides that are zero or negative are replaced by defaults, and the default
// width then is 29.4, not the 29.48 used when there is no printer.
TEST(PaperSize, FromThePrinterOrTheDefaults) {
  TPlot plot;
  EXPECT_EQ(plot.GetPaperSize(std::nullopt), (TFPoint{29.48, 21.0}));
  EXPECT_EQ(plot.GetPaperSize(TPrinterPage{203, 287}), (TFPoint{20.3, 28.7}));
  EXPECT_EQ(plot.GetPaperSize(TPrinterPage{0, -3}), (TFPoint{29.4, 21.0}));
  plot.SetUnits(TUnits::unEnglish);
  const TFPoint inches = plot.GetPaperSize(TPrinterPage{254, 508});
  EXPECT_DOUBLE_EQ(inches.X, 10);
  EXPECT_DOUBLE_EQ(inches.Y, 20);
}

// The margin is on the left in portrait and on top in landscape; in inch units it is 0.4.
TEST(DefaultMargins, OneCentimetreOnTheBindingSide) {
  TPlot plot;
  EXPECT_EQ(plot.GetDefMargins(TPrinterOrientation::poPortrait), (TFRect{1, 0, 0, 0}));
  EXPECT_EQ(plot.GetDefMargins(TPrinterOrientation::poLandscape), (TFRect{0, 1, 0, 0}));
  plot.SetUnits(TUnits::unEnglish);
  EXPECT_EQ(plot.GetDefMargins(TPrinterOrientation::poPortrait), (TFRect{0.4, 0, 0, 0}));
}

// Changing the units replaces the axis defaults too, so own axis settings belong after SetUnits.
TEST_F(GeometryTest, InchUnitsSelectTheInchMappingAndAxisDefaults) {
  plot.SetUnits(TUnits::unEnglish);
  EXPECT_EQ(surface.MapMode(), TMapMode::mmHiEnglish);
  EXPECT_EQ(plot.AxisProperties.TSz, 0.15);
  EXPECT_EQ(plot.RawScale(1, 2), (TPoint{1000, 2000}));  // a thousandth of an inch per unit
  plot.SetUnits(TUnits::unMetric);
  EXPECT_EQ(surface.MapMode(), TMapMode::mmLoMetric);
  EXPECT_EQ(plot.AxisProperties.TSz, 0.4);
}

// With first argument 0 the four numbers are insets from the plot field, seen from the origin (2,
// 3): left 1 - 2 + 1 = 0, top 28.7 - 3 - 1 = 24.7. With 1 they are the edges themselves, in the
// order left, right, bottom, top, and the origin is not applied.
TEST_F(GeometryTest, UserFieldByInsetsFollowsTheUserOrigin) {
  plot.CPlot(2, 3, -3, 0);
  plot.DefUserField(0, 1, 1, 1, 1);
  ExpectRectNear(plot.UserField, {0, 24.7, 17, -1});
  plot.DefUserField(1, 2, 18, 3, 14);
  EXPECT_EQ(plot.UserField, (TFRect{2, 14, 18, 3}));
}

// The sign of a scale number is dropped, so -3 defines scale 3, while 9 and 0 are ignored. Queries
// for a number outside the table return fixed values, and InUserRange answers false without
// touching the value.
TEST_F(GeometryTest, ScaleNumbersOutsideTheTableChangeNothing) {
  plot.DefUserScale(-3, {TScaleType::stLin, TScaleType::stVert}, 0, 27.7);
  EXPECT_FALSE(plot.GetXsc(3).hor);
  EXPECT_DOUBLE_EQ(plot.UserScale(3, 10), 11);
  plot.DefUserScale(9, {TScaleType::stLin}, 0, 5);
  plot.DefUserScale(0, {TScaleType::stLin}, 0, 5);
  for (int n = 1; n <= kUserScaleCount; ++n) {
    if (n == 3) continue;
    EXPECT_EQ(plot.GetXsc(n).scanf, 10) << "scale " << n;
    EXPECT_EQ(plot.GetXsc(n).scfak, 1) << "scale " << n;
  }
  EXPECT_EQ(plot.UserScale(9, 5), 1.0);
  EXPECT_EQ(plot.RelUserScale(9, 5), 1.0);
  EXPECT_EQ(plot.InvUserScale(9, 5), 1.0);
  EXPECT_EQ(plot.GetUserMinValue(9), 0);
  EXPECT_EQ(plot.GetUserMaxValue(9), 10);
  double v = 4;
  EXPECT_FALSE(plot.InUserRange(9, v));
  EXPECT_EQ(v, 4);
}

// 10 to 100000 covers four decades, so one decade takes 18.6 / 4 = 4.65 cm. UserScale measures
// from the start of the scale, but RelUserScale takes the logarithm of the value itself: 1000
// gives three decades, although it lies only two above the start.
TEST_F(GeometryTest, LogarithmicScalePutsEachDecadeAtTheSameLength) {
  plot.DefUserField(1, 1.2, 19.8, 2, 12);  // 18.6 wide
  plot.DefUserScale(1, {TScaleType::stLog, TScaleType::stHor}, 10, 100000);
  EXPECT_NEAR(plot.UserScale(1, 10), 1.2, 1e-12);
  EXPECT_NEAR(plot.UserScale(1, 100) - 1.2, 4.65, 1e-12);
  EXPECT_NEAR(plot.UserScale(1, 100000), 19.8, 1e-12);
  EXPECT_NEAR(plot.RelUserScale(1, 1000), 3 * 4.65, 1e-12);
  EXPECT_NEAR(plot.InvUserScale(1, 1.2 + 2 * 4.65), 1000, 1e-9);
}

// The first value belongs to the lower edge even when it is the larger one. GetUserMinValue and
// GetUserMaxValue therefore return start and end, not the smaller and the larger value.
TEST_F(GeometryTest, ReversedVerticalScale) {
  plot.DefUserScale(2, {TScaleType::stLin, TScaleType::stVert}, 5, 1);
  EXPECT_DOUBLE_EQ(plot.UserScale(2, 5), 1);
  EXPECT_DOUBLE_EQ(plot.UserScale(2, 1), 28.7);
  EXPECT_DOUBLE_EQ(plot.InvUserScale(2, 28.7), 1);
  EXPECT_EQ(plot.GetUserMinValue(2), 5);
  EXPECT_EQ(plot.GetUserMaxValue(2), 1);
}

struct RangeCase {
  double scanf, scend, value;
  bool inside;
  double held;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.value << " in " << c.scanf << ".." << c.scend;
}

class InUserRangeTest : public PlotFixture, public ::testing::WithParamInterface<RangeCase> {};

// The value is passed by reference and changed when it lies outside; both ends count as inside.
TEST_P(InUserRangeTest, AcceptsEitherOrderAndHoldsAtTheNearerEnd) {
  const RangeCase& c = GetParam();
  plot.DefUserScale(1, {TScaleType::stLin}, c.scanf, c.scend);
  double v = c.value;
  EXPECT_EQ(plot.InUserRange(1, v), c.inside) << c.scanf << ".." << c.scend << " " << c.value;
  EXPECT_EQ(v, c.held) << c.scanf << ".." << c.scend << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Ranges, InUserRangeTest,
                         ::testing::Values(RangeCase{5, 1, 3, true, 3},
                                           RangeCase{5, 1, 7, false, 5},
                                           RangeCase{5, 1, 0, false, 1},
                                           RangeCase{1, 5, 5, true, 5}, RangeCase{1, 5, 1, true, 1},
                                           RangeCase{1, 5, -2, false, 1},
                                           RangeCase{1, 5, 9, false, 5}),
                         TCaseName());

// Times are in days, so an hour is 1/24. An empty range would otherwise divide by zero. The
// tolerance at 20 is wider because doubles near 45000 are about 7e-12 apart, and 19 cm per hour
// magnifies that 456 times.
TEST_F(GeometryTest, TimeScaleOfAnEmptyRangeSpansOneHour) {
  plot.DefTimeScale(45000, 45000);
  EXPECT_NEAR(plot.TimeScale(45000), 1, 1e-9);
  EXPECT_NEAR(plot.TimeScale(45000 + 1.0 / 24), 20, 1e-6);
  EXPECT_NEAR(plot.InvTimeScale(20), 45000 + 1.0 / 24, 1e-9);
}

}  // namespace
