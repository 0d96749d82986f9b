/*
 * Checks where the layout functions place the panels, axes and title of a diagram on an A4 plot
 * field, in centimetres. The Bode test covers two stacked panels of equal height; the locus test
 * runs one body over a table of ranges, since their position relative to zero decides the axis
 * sides and the panel margins.
 */
#include "diagram/diagram_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/case_name.h"

namespace {

// The plot field of an A4 page (21.0 × 29.7) with 1 cm margins.
constexpr TFRect kA4Field{1, 28.7, 20, 1};

// Takes the top edge instead of the height, so a wrong height shows up as a wrong top.
void ExpectFrame(const TPanelFrame& f, double xl, double xr, double y0, double top) {
  EXPECT_NEAR(f.xl, xl, 1e-12);
  EXPECT_NEAR(f.xr, xr, 1e-12);
  EXPECT_NEAR(f.y0, y0, 1e-12);
  EXPECT_NEAR(f.y0 + f.h, top, 1e-12);
}

TEST(DiagramLayout, BodePanelsOnA4) {
  const TBodeLayout l = BodeLayout(kA4Field);
  EXPECT_NEAR(l.Amplitude.h, 11.1, 1e-12);
  ExpectFrame(l.Amplitude, 2.2, 19.75, 15.8, 26.9);
  ExpectFrame(l.Phase, 2.2, 19.75, 3.0, 14.1);
}

struct LocusCase {
  const char* what;
  TScale re, im;
  double xl, xr, y0, top;  // panel
  // In each case the value of its range nearest zero: 0.5 for 0.5..2, -0.5 for -2..-0.5, 0 for
  // -1..3.
  double xR, yI;
  TAxisStyles sR, sI;
};

void PrintTo(const LocusCase& c, std::ostream* os) { *os << c.what; }

class LocusLayoutTest : public ::testing::TestWithParam<LocusCase> {};

TEST_P(LocusLayoutTest, PlacesAxesByTheRanges) {
  const LocusCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const TLocusLayout l = LocusLayout(kA4Field, c.re, c.im);
  ExpectFrame(l.Panel, c.xl, c.xr, c.y0, c.top);
  EXPECT_EQ(l.xR, c.xR);
  EXPECT_EQ(l.yI, c.yI);
  EXPECT_EQ(l.sR, c.sR);
  EXPECT_EQ(l.sI, c.sI);
  EXPECT_NEAR(l.TitleY, 27.3, 1e-12) << "the title keeps below the header line";
}

constexpr TScale Lin(double from, double to) { return {true, TScaleMode::scLin, from, to}; }
using S = TAxisStyle;

// An axis labelled at the panel's edge costs room on that side: left 2.2 instead of 1.25, right
// 18.8 instead of 19.75, bottom 3.0 instead of 1.8.
INSTANTIATE_TEST_SUITE_P(
    Ranges, LocusLayoutTest,
    ::testing::Values(
        // Every panel tops out under the header line and the title, as the Bode panels do.
        LocusCase{"positive ranges", Lin(0.5, 2), Lin(0, 1), 2.2, 19.75, 3.0, 26.9, 0.5, 0,
                  {S::asLeft}, {S::asBottom}},
        LocusCase{"real range below zero", Lin(-2, -0.5), Lin(0, 1), 1.25, 18.8, 3.0, 26.9, -0.5,
                  0, {S::asRight}, {S::asBottom}},
        LocusCase{"axes through the origin", Lin(-1, 3), Lin(-2, 1), 1.25, 19.75, 1.8, 26.9, 0, 0,
                  {S::asLeft, S::asNoZero}, {S::asBottom, S::asNoZero}},
        LocusCase{"imaginary range below zero", Lin(0, 1), Lin(-1, -0.2), 2.2, 19.75, 1.8, 26.9,
                  0, -0.2, {S::asLeft}, {S::asTop}},
        // The real axis along the top edge with its labels above it: a row for them.
        LocusCase{"both ranges below zero", Lin(-2, -0.5), Lin(-1, 0), 1.25, 18.8, 1.8, 26.2,
                  -0.5, 0, {S::asRight}, {S::asTop}}),
    TCaseName());

}  // namespace
