/*
 * Draws diagram pages onto a recording surface and checks the recorded lines, fills and texts,
 * without any picture being made. The fixture ties a plot to the surface; Draw clears the records,
 * builds a renderer from the current model and page and draws, so a test can change either and
 * draw again. Recorded coordinates are hundredths of a centimetre, counted upwards: the phase
 * panel spans 300 to 1410 and the amplitude panel 1580 to 2690. Many counts follow from NPkt steps
 * between NPkt + 1 points per curve. The later parameterised tests cover clipping and ranges that
 * cannot be mapped.
 */
#include "diagram/diagram_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/analysis/tolerance_band.h"
#include "diagram/band_colors.h"
#include "diagram/curve_colors.h"
#include "plot/recording_surface.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

using TKind = TRecordingSurface::TKind;

// A computed low-pass-like circuit: one output, frequencies 10 Hz to 100 kHz, |H| = 0.5 and −45°.
TCircuitModel FlatModel() {
  TCircuitModel m;
  for (int k = 0; k <= m.NPkt; ++k) {
    m.Freq[k] = 10 * std::pow(10.0, 4.0 * k / m.NPkt);
    for (int c = 0; c < kCurveCount; ++c) {
      m.Ampl[c].Data[k] = 0.5;
      m.Phase[c].Data[k] = -45;
      m.Real[c].Data[k] = 0.25;
      m.Imag[c].Data[k] = -0.25;
    }
  }
  return m;
}

// A band of the model's points for one output, its edges still to be set.
std::unique_ptr<TToleranceBand> OneOutputBand(const TCircuitModel& m, int samples) {
  // The page receives only a plain pointer to the band, so the caller must keep the returned
  // object alive for as long as it draws. NPkt is taken from the model because band and curves are
  // filled with the same index.
  auto band = std::make_unique<TToleranceBand>();
  band->Samples = band->Used = samples;
  band->Outputs = 1;
  band->NPkt = m.NPkt;
  return band;
}

class DiagramRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An A4 page with 1 cm margins. The clip window is taken from WindField and therefore has to
    // be set after the plot field.
    plot_.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
    plot_.SetClipWindow(plot_.WindField);
    page_.Date = "15.12.2026";
  }

  // Clearing first means that the counts in a test cover its last drawing only. A new renderer
  // each time picks up whatever the test has changed in page_.
  void Draw(const TCircuitModel& model) {
    surface_.Clear();
    TDiagramRenderer(model, page_).DrawDiagram(plot_);
  }

  // Keeps the order of drawing, which tests rely on when they take the first or last line. Curves
  // are told apart by pen colour alone; colour 0 belongs to the axes.
  std::vector<TRecordingSurface::TRecord> LinesIn(TColor color) const {
    std::vector<TRecordingSurface::TRecord> lines;
    for (const auto& r : surface_.Of(TKind::Line)) {
      if (r.Pen.Color == color) lines.push_back(r);
    }
    return lines;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : surface_.Of(TKind::Text)) texts.push_back(r.Text);
    return texts;
  }

  // Compares whole texts, so "100" on the page does not count as "10".
  bool HasText(const std::string& text) const {
    const auto texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  TSeparatorGuard comma_{','};
  // Must stand before plot_, which is given its address, and is thus also destroyed after it.
  TRecordingSurface surface_;
  TPlot plot_{&surface_};
  TDiagramPage page_;
};

TEST_F(DiagramRendererTest, OneOutputWithoutVariablePartDrawsOneCurvePerPanel) {
  TCircuitModel m = FlatModel();
  m.CvFixStyle = 1;
  m.CvFixWidth = 5;
  Draw(m);
  // 500 steps in each of two panels make 1000 lines. A step lost at the frame or drawn twice would
  // change the number.
  const auto lines = LinesIn(m.CvFixColors[1]);
  ASSERT_EQ(lines.size(), 2u * m.NPkt) << "501 points, two panels, every step inside";
  for (const auto& l : lines) {
    EXPECT_EQ(l.Pen.Width, 5);
    EXPECT_EQ(l.Pen.Style, TPenStyle::psDot);
  }
  EXPECT_TRUE(LinesIn(m.CvVarColors[1]).empty());
  // −45° on −90..80 and 20·log10(0.5) dB on −50..10, in the panels of an A4 page.
  const double phaseY = 300 + 1110 * 45.0 / 170.0;
  const double amplY = 1580 + 1110 * (50 + 20 * std::log10(0.5)) / 60.0;
  EXPECT_NEAR(lines.front().From.Y, amplY, 1);
  EXPECT_NEAR(lines.back().To.Y, phaseY, 1);
  EXPECT_EQ(lines.front().From.X, 220);
  EXPECT_EQ(lines.back().To.X, 1975);
}

TEST_F(DiagramRendererTest, TheCircuitsOwnCurveIsDrawnLastInEachPanel) {
  TCircuitModel m = FlatModel();
  m.VarCount = 2;
  m.ONodeCount = 2;
  m.CvVarGraded = false;  // one colour for the variable values shows the order plainly
  Draw(m);
  std::vector<TColor> order;
  for (const auto& r : surface_.Of(TKind::Line)) {
    // Successive lines of one colour are folded into one entry, and black lines are skipped, so
    // the list shows the order of the curves and not their steps.
    if (r.Pen.Color != 0 && (order.empty() || order.back() != r.Pen.Color)) {
      order.push_back(r.Pen.Color);
    }
  }
  const std::vector<TColor> panel = {m.CvVarColors[1], m.CvFixColors[1], m.CvVarColors[2],
                                     m.CvFixColors[2]};
  std::vector<TColor> expected = panel;
  expected.insert(expected.end(), panel.begin(), panel.end());
  EXPECT_EQ(order, expected);
  // Two variable curves in two panels with 500 steps each: 2000 lines share the one colour.
  EXPECT_EQ(LinesIn(m.CvVarColors[1]).size(), 2u * 2 * m.NPkt) << "two variable curves";
}

// A band of 0.4..0.6 and −50°..−40° with a worst case of ±0.05 and ±2°: its shade is drawn first,
// point by point in rectangles that join across the whole panel between the band's edges, and
// the worst case's thin lines and the legend's row come with it; the locus page has no band.
TEST_F(DiagramRendererTest, ToleranceBandIsShadedUnderTheCurvesWithItsWorstCaseLines) {
  TCircuitModel m = FlatModel();
  // The worst-case edges set below lie inside the band, so shade and thin lines can be checked
  // apart from each other.
  const auto band = OneOutputBand(m, 500);
  band->WorstCase = true;
  TOutputBand& out = band->Out[0];
  for (int k = 0; k <= m.NPkt; ++k) {
    out.AmplMin[k] = 0.4;
    out.AmplMax[k] = 0.6;
    out.PhaseMin[k] = -50;
    out.PhaseMax[k] = -40;
    out.AmplLow[k] = 0.45;
    out.AmplHigh[k] = 0.55;
    out.PhaseLow[k] = -47;
    out.PhaseHigh[k] = -43;
  }
  page_.Band = band.get();
  page_.Legend = true;
  Draw(m);
  const TColor shade = BandColor(m, 1);
  // With red in the lowest byte this is FF red, BF green and BF blue: a pale red.
  EXPECT_EQ(shade, 0xBFBFFFu);
  std::vector<TRecordingSurface::TRecord> fills;
  // Both are positions in the full list of records, so fills and lines can be compared in order.
  // If no curve was drawn, firstCurve stays 0 and the comparison below fails.
  std::size_t firstFill = 0, firstCurve = 0;
  for (std::size_t i = 0; i < surface_.Records().size(); ++i) {
    const auto& r = surface_.Records()[i];
    if (r.Kind == TKind::Fill && r.Brush.Color == shade) {
      if (fills.empty()) firstFill = i;
      fills.push_back(r);
    }
    if (r.Kind == TKind::Line && r.Pen.Color == m.CvFixColors[1] && firstCurve == 0) firstCurve = i;
  }
  // One rectangle for each point, not for each step: 501 in each panel. The count must hold before
  // the list is indexed; the first 501 are the amplitude's, so number 500 is the last of that
  // panel.
  ASSERT_EQ(fills.size(), 2u * (m.NPkt + 1));
  EXPECT_LT(firstFill, firstCurve);
  // 0.4 is −7.96 dB and lies at about 2358, 0.6 is −4.44 dB and lies at about 2423.
  const double amplLow = 1580 + 1110 * (50 + 20 * std::log10(0.4)) / 60.0;
  const double amplHigh = 1580 + 1110 * (50 + 20 * std::log10(0.6)) / 60.0;
  EXPECT_EQ(fills.front().Rect.Left, 220);
  EXPECT_EQ(fills[static_cast<std::size_t>(m.NPkt)].Rect.Right, 1975);
  for (int k = 0; k <= m.NPkt; ++k) {
    const TRect& r = fills[static_cast<std::size_t>(k)].Rect;
    // Taking the smaller and the larger value keeps the check independent of which edge the
    // rectangle calls Top.
    EXPECT_NEAR(std::min(r.Top, r.Bottom), amplLow, 1.5) << k;
    EXPECT_NEAR(std::max(r.Top, r.Bottom), amplHigh, 1.5) << k;
    if (k > 0) {
      EXPECT_EQ(r.Left, fills[static_cast<std::size_t>(k - 1)].Rect.Right) << k;
    }
  }
  std::size_t thin = 0;
  // The worst-case lines have the colour of the circuit's own curve; only their pen width of 1
  // tells them apart.
  for (const auto& l : LinesIn(m.CvFixColors[1])) thin += l.Pen.Width == 1;
  EXPECT_EQ(thin, 2u * 2 * m.NPkt) << "two edges in each panel";
  EXPECT_TRUE(HasText("Toleranzband, 500 Stichproben"));

  // A lower edge at or below 0 from point 250 on has no place in decibels: its line ends there
  // instead of falling to the floor.
  for (int k = 250; k <= m.NPkt; ++k) out.AmplLow[k] = -0.01;
  Draw(m);
  std::size_t segments = 0;
  int lowest = 99999;
  for (const auto& l : LinesIn(m.CvFixColors[1])) {
    if (l.Pen.Width != 1) continue;
    ++segments;
    if (l.From.Y > 1500) lowest = std::min({lowest, l.From.Y, l.To.Y});  // amplitude panel
  }
  EXPECT_EQ(segments, 2u * 2 * m.NPkt - 251);
  EXPECT_GT(lowest, 1580) << "down to the panel's floor";

  // The band itself still holds its worst case; the model's switch alone is enough to leave the
  // lines out.
  m.Tolerances.WorstCase = false;
  Draw(m);
  thin = 0;
  for (const auto& l : LinesIn(m.CvFixColors[1])) thin += l.Pen.Width == 1;
  EXPECT_EQ(thin, 0u);

  page_.Kind = TDiagramKind::dkLocus;
  Draw(m);
  for (const auto& r : surface_.Of(TKind::Fill)) EXPECT_NE(r.Brush.Color, shade);
  EXPECT_FALSE(HasText("Toleranzband, 500 Stichproben"));
}

// Where the band is wide and jumps from point to point (the phase of an unstable circuit turning
// over), each point's rectangle alone left gaps above and below it: vertical stripes. Every
// rectangle overlaps its neighbours', so the shade is closed.
TEST_F(DiagramRendererTest, WideJumpingBandIsClosedBetweenNeighbours) {
  TCircuitModel m = FlatModel();
  const auto band = OneOutputBand(m, 100);
  TOutputBand& out = band->Out[0];
  for (int k = 0; k <= m.NPkt; ++k) {
    out.AmplMin[k] = 0.4;
    out.AmplMax[k] = 0.6;
    // The two ranges do not touch: −80..−60 lies at about 365 to 496 and 50..70 at about 1214 to
    // 1345. Drawn from its own point alone, each rectangle would miss its neighbour.
    out.PhaseMin[k] = k % 2 == 0 ? -80 : 50;
    out.PhaseMax[k] = k % 2 == 0 ? -60 : 70;
  }
  page_.Band = band.get();
  Draw(m);
  std::vector<TRect> phase;
  for (const auto& r : surface_.Of(TKind::Fill)) {
    // 1500 lies between the two panels, so this keeps the phase panel's fills.
    if (r.Brush.Color == BandColor(m, 1) && std::max(r.Rect.Top, r.Rect.Bottom) < 1500) {
      phase.push_back(r.Rect);  // the upper panel's
    }
  }
  ASSERT_EQ(phase.size(), static_cast<std::size_t>(m.NPkt) + 1);
  for (std::size_t k = 1; k < phase.size(); ++k) {
    const TRect& a = phase[k - 1];
    const TRect& b = phase[k];
    EXPECT_EQ(a.Right, b.Left) << k;
    // Two spans overlap when the higher of their lower edges is not above the lower of their upper
    // edges. The plain ranges would fail here, as 1214 is above 496.
    EXPECT_LE(std::max(std::min(a.Top, a.Bottom), std::min(b.Top, b.Bottom)),
              std::min(std::max(a.Top, a.Bottom), std::max(b.Top, b.Bottom)))
        << k;
  }
}

// With the graded family every value's curve has a colour of its own, lighter from the first
// value to the last, in each output's hue; the circuit's own curves keep their colours.
TEST_F(DiagramRendererTest, EveryValuesCurveHasItsOwnGradedColour) {
  TCircuitModel m = FlatModel();
  m.VarCount = 4;
  m.ONodeCount = 2;
  Draw(m);
  // The colours in drawing order: per panel and output the values from the last to the first,
  // then the circuit's own curve.
  std::vector<TColor> order;
  for (const auto& r : surface_.Of(TKind::Line)) {
    if (r.Pen.Color != 0 && (order.empty() || order.back() != r.Pen.Color)) {
      order.push_back(r.Pen.Color);
    }
  }
  ASSERT_EQ(order.size(), 2u * 2 * 5) << "two panels, two outputs, five curves each";
  for (std::size_t i = 0; i < order.size(); i += 5) {
    // Groups of five colours alternate between the outputs: starting at 0, 5, 10 and 15 they
    // belong to outputs 1, 2, 1 and 2.
    const int output = static_cast<int>(i / 5) % 2 + 1;
    EXPECT_EQ(order[i + 4], m.CvFixColors[output]);
    // Compares the four values' colours in three pairs and stops before the fifth, the circuit's
    // own. A difference of more than 5 is required, so that the steps are not merely nominal.
    for (std::size_t k = i; k + 1 < i + 4; ++k) {
      EXPECT_GT(Lightness(order[k]), Lightness(order[k + 1]) + 5)
          << "the last value lightest, output " << output;
    }
    // Exactly one curve per panel also shows that this colour is used by no other value or output.
    EXPECT_EQ(LinesIn(order[i]).size(), 2u * m.NPkt) << "one curve in each panel";
  }
  EXPECT_TRUE(LinesIn(m.CvVarColors[1]).empty()) << "not the single colour";
}

TEST_F(DiagramRendererTest, ZeroAmplitudeInDecibelsIsCutAtThePanelsLowerEdge) {
  TCircuitModel m = FlatModel();
  // Points 250 to 500 are zero. Steps that lie wholly below the panel are not drawn, so the 249
  // steps above and the one that leaves make 250 lines.
  for (int k = m.NPkt / 2; k <= m.NPkt; ++k) m.Ampl[0].Data[k] = 0;
  Draw(m);
  int lowest = std::numeric_limits<int>::max();
  int amplitudeLines = 0;
  for (const auto& l : LinesIn(m.CvFixColors[1])) {
    if (l.From.Y < 1500) continue;  // phase panel
    lowest = std::min({lowest, l.From.Y, l.To.Y});
    ++amplitudeLines;
  }
  EXPECT_EQ(lowest, 1580);
  EXPECT_EQ(amplitudeLines, m.NPkt / 2) << "249 steps inside, the step to −200 dB ends at the edge";
}

TEST_F(DiagramRendererTest, HeaderFooterAndBodeLabels) {
  page_.Description = "Tiefpass";
  Draw(FlatModel());
  for (const char* text : {"Tiefpass", "Tarvolin (Vers. 4.0)", " (15.12.2026)", "Amplitude",
                           "Phase", "f/Hz", "-50", "50", "-40", "-20", "0,00", "100", "500",
                           "1,0k", "5,0k", "10k", "50k"}) {
    EXPECT_TRUE(HasText(text)) << text;
  }
  EXPECT_FALSE(HasText("10")) << "no label at the ends of the frequency axis";
  EXPECT_FALSE(HasText("100k"));

  // Only the name after the last slash is printed before the date.
  page_.SchName = "/home/nutzer/Schaltungen/kreis.nwd";
  Draw(FlatModel());
  EXPECT_TRUE(HasText("kreis.nwd (15.12.2026)"));
}

TEST_F(DiagramRendererTest, LocusPageHasItsTitlesAndOneCurve) {
  page_.Kind = TDiagramKind::dkLocus;
  TCircuitModel m = FlatModel();
  // Both ranges contain 0, so the axes cross inside the panel and their zero labels would meet
  // there.
  m.ScReal = {false, TScaleMode::scLin, -1, 3};
  m.ScImag = {false, TScaleMode::scLin, -2, 1};
  Draw(m);
  EXPECT_TRUE(HasText("Imaginärteil"));
  EXPECT_TRUE(HasText("Realteil"));
  EXPECT_FALSE(HasText("0")) << "the labels 0 are left out where the axes cross";
  const auto lines = LinesIn(m.CvFixColors[1]);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(m.NPkt));
  EXPECT_FALSE(HasText("Amplitude"));
}

// One step of a curve against a frame from 2 to 12 cm in both directions. The expected points are
// in hundredths of a centimetre, the step itself in centimetres.
struct ClipCase {
  const char* what;
  double x0, y0, x1, y1;                  // the step, in user centimetres
  std::vector<TRecordingSurface::TKind> kinds;  // what reaches the surface after the first point
  TPoint from, to;                        // the line drawn, if any
};

// googletest finds this by argument type and names the case in its messages instead of dumping its
// bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.what; }

class ClipPlotTest : public DiagramRendererTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipPlotTest, CutsAtTheFrame) {
  const ClipCase& c = GetParam();
  TCircuitModel m;
  TDiagramRenderer r(m, page_);
  r.SetClipFrame(2, 2, 12, 12);
  // 3 goes to the first point with the pen up, 2 draws to the next. The renderer remembers the
  // first point, and clearing the surface in between leaves only the records of the step under
  // test.
  r.ClipPlot(plot_, 3, c.x0, c.y0);
  surface_.Clear();
  r.ClipPlot(plot_, 2, c.x1, c.y1);
  const auto lines = surface_.Of(TKind::Line);
  std::vector<TKind> kinds;
  for (const auto& rec : surface_.Records()) kinds.push_back(rec.Kind);
  EXPECT_EQ(kinds, c.kinds) << c.what;
  // A case without a line is settled by its empty list of kinds; its from and to are not looked
  // at.
  if (!lines.empty()) {
    EXPECT_EQ(lines.back().From, c.from) << c.what;
    EXPECT_EQ(lines.back().To, c.to) << c.what;
  }
}

// A step that enters first moves to the cut point, one that leaves needs no move. From 4, 4 to 8,
// 20 the height 12 is reached halfway, at x = 6, hence 600, 1200. A step with both ends outside is
// dropped as a whole, even where it crosses the frame.
INSTANTIATE_TEST_SUITE_P(
    Steps, ClipPlotTest,
    ::testing::Values(
        ClipCase{"inside", 3, 3, 8, 9, {TKind::Line}, {300, 300}, {800, 900}},
        ClipCase{"entering from the left", -3, 7, 7, 7, {TKind::Move, TKind::Line}, {200, 700},
                 {700, 700}},
        ClipCase{"entering from below", 5, -8, 5, 4, {TKind::Move, TKind::Line}, {500, 200},
                 {500, 400}},
        ClipCase{"leaving at the top", 4, 4, 8, 20, {TKind::Line}, {400, 400}, {600, 1200}},
        ClipCase{"leaving to the right", 10, 5, 20, 5, {TKind::Line}, {1000, 500}, {1200, 500}},
        ClipCase{"both ends outside, crossing", -5, 7, 20, 7, {}, {}, {}},
        ClipCase{"on the edge counts as inside", 2, 2, 12, 12, {TKind::Line}, {200, 200},
                 {1200, 1200}}),
    TCaseName());

struct OddCase {
  const char* what;
  // A plain function pointer, so the lambdas in the list below must not capture anything.
  void (*change)(TCircuitModel&);
  TDiagramKind kind;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.what; }

class OddDiagramTest : public DiagramRendererTest,
                       public ::testing::WithParamInterface<OddCase> {};

// Scales and results that cannot be mapped still give a drawn page within its bounds.
TEST_P(OddDiagramTest, DrawsAPageInsideThePlotField) {
  TCircuitModel m = FlatModel();
  GetParam().change(m);
  page_.Kind = GetParam().kind;
  page_.Description = "x";
  Draw(m);
  // Without this check a page with nothing on it would pass, since the loop below would have no
  // lines to look at.
  EXPECT_TRUE(HasText("Tarvolin (Vers. 4.0)"));
  for (const auto& r : surface_.Of(TKind::Line)) {
    for (const TPoint p : {r.From, r.To}) {
      // The page of 21.0 × 29.7 cm less its margins of 1 cm, in hundredths of a centimetre. This
      // applies to axes and curves alike, whatever their colour.
      EXPECT_TRUE(p.X >= 100 && p.X <= 2000 && p.Y >= 100 && p.Y <= 2870)
          << GetParam().what << ": " << p.X << "," << p.Y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddDiagramTest,
    ::testing::Values(
        OddCase{"log amplitude scale from 0",
                [](TCircuitModel& m) { m.ScAmpl = {false, TScaleMode::scLog, 0, 10}; },
                TDiagramKind::dkBode},
        OddCase{"log amplitude with values of 0",
                [](TCircuitModel& m) {
                  m.ScAmpl = {false, TScaleMode::scLog, 0.01, 10};
                  // The scale is valid here, but every third point has no logarithm, so the curve
                  // meets such a value again and again.
                  for (int k = 0; k <= m.NPkt; k += 3) m.Ampl[0].Data[k] = 0;
                },
                TDiagramKind::dkBode},
        OddCase{"before any calculation",
                [](TCircuitModel& m) { m = TCircuitModel(); }, TDiagramKind::dkBode},
        OddCase{"locus before any calculation",
                [](TCircuitModel& m) { m = TCircuitModel(); }, TDiagramKind::dkLocus},
        OddCase{"linear range whose ends add up to 0",
                [](TCircuitModel& m) { m.ScPhase = {false, TScaleMode::scLin, -180, 180}; },
                TDiagramKind::dkBode},
        OddCase{"empty range", [](TCircuitModel& m) { m.ScPhase.SEnd = m.ScPhase.SBeg; },
                TDiagramKind::dkBode},
        OddCase{"reversed range",
                [](TCircuitModel& m) { m.ScPhase = {false, TScaleMode::scLin, 80, -90}; },
                TDiagramKind::dkBode},
        OddCase{"values that are not numbers or huge",
                [](TCircuitModel& m) {
                  m.Phase[0].Data[7] = std::nan("");
                  m.Phase[0].Data[9] = 1e300;
                  m.Real[0].Data[3] = -std::numeric_limits<double>::infinity();
                },
                TDiagramKind::dkLocus},
        OddCase{"tiny locus range",
                [](TCircuitModel& m) {
                  // The model's 0.25 lies about 2.5e299 range widths away: a double holds that, an
                  // integer coordinate does not. Nothing of that size may reach the surface.
                  m.ScReal = {false, TScaleMode::scLin, 1e-300, 2e-300};
                  m.ScImag = {false, TScaleMode::scLin, -1e-300, 1e-300};
                },
                TDiagramKind::dkLocus}),
    TCaseName());

// A range that cannot be mapped, with the notes expected on the page. A note names the quantity
// and both ends of its range.
struct UnmappableCase {
  const char* what;
  void (*change)(TCircuitModel&);
  TDiagramKind kind;
  std::vector<std::string> messages;  // in the order drawn
  bool axes;                          // whether one panel still shows its axes
};

void PrintTo(const UnmappableCase& c, std::ostream* os) { *os << c.what; }

class UnmappableRangeTest : public DiagramRendererTest,
                            public ::testing::WithParamInterface<UnmappableCase> {};

// Regression: "von" equal to "bis" (and every other range the page cannot map) left its panels
// blank, without a word of why. Each panel names the range it cannot draw instead.
TEST_P(UnmappableRangeTest, RegressionUndrawableRangeLeftItsPanelBlank) {
  const UnmappableCase& c = GetParam();
  TCircuitModel m = FlatModel();
  c.change(m);
  page_.Kind = c.kind;
  Draw(m);
  std::vector<std::string> messages;
  for (const std::string& t : Texts()) {
    if (t.find("Bereich nicht darstellbar") != std::string::npos) messages.push_back(t);
  }
  // Comparing the whole list also catches a note too many or in the wrong order.
  EXPECT_EQ(messages, c.messages);
  EXPECT_EQ(!LinesIn(0).empty(), c.axes) << "axes of a panel that can be drawn";
  // One panel that can be drawn holds one curve of 500 steps. If there is none, neither axes nor
  // curve may appear.
  EXPECT_EQ(LinesIn(m.CvFixColors[1]).size(), c.axes ? static_cast<std::size_t>(m.NPkt) : 0u);
}

// The frequency range serves both Bode panels, so its note appears twice and no axes remain. A bad
// amplitude range leaves the phase panel intact. The locus has a single panel, which one bad range
// is enough to empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnmappableRangeTest,
    ::testing::Values(
        UnmappableCase{"von equal to bis",
                       [](TCircuitModel& m) { m.ScFreq = {false, TScaleMode::scLog, 1000, 1000}; },
                       TDiagramKind::dkBode,
                       {"Frequenz von 1,000k bis 1,000k: Bereich nicht darstellbar",
                        "Frequenz von 1,000k bis 1,000k: Bereich nicht darstellbar"},
                       false},
        UnmappableCase{"logarithmic amplitude from 0",
                       [](TCircuitModel& m) { m.ScAmpl = {false, TScaleMode::scLog, 0, 10}; },
                       TDiagramKind::dkBode,
                       {"Amplitude von 0 bis 10,00: Bereich nicht darstellbar"}, true},
        UnmappableCase{"empty imaginary range",
                       [](TCircuitModel& m) { m.ScImag = {false, TScaleMode::scLin, 1, 1}; },
                       TDiagramKind::dkLocus,
                       {"Imaginärteil von 1,000 bis 1,000: Bereich nicht darstellbar"}, false},
        UnmappableCase{"both locus ranges",
                       [](TCircuitModel& m) {
                         // Both ranges are named, the real one first, and an end that is not a
                         // number is printed as NAN.
                         m.ScReal = {false, TScaleMode::scLin, 0, 0};
                         m.ScImag = {false, TScaleMode::scLin, 0, std::nan("")};
                       },
                       TDiagramKind::dkLocus,
                       {"Realteil von 0 bis 0: Bereich nicht darstellbar",
                        "Imaginärteil von 0 bis NAN: Bereich nicht darstellbar"},
                       false}),
    TCaseName());

}  // namespace
