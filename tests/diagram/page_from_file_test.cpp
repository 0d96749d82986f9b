// Pages drawn the way the program draws them: a circuit file is loaded and computed, and its page
// is drawn on a surface that measures text with the real plotting font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "tests/case_name.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"
#include "tests/support/temp_folder.h"
#include "text_box_surface.h"

namespace fs = std::filesystem;

namespace {

using TKind = TRecordingSurface::TKind;

struct TKey {
  const char* section;
  const char* key;
  const char* value;
};

// A circuit file as a user saves it: a fixture with some keys changed.
std::string CircuitFile(const char* fixture, const std::vector<TKey>& keys) {
  TIniFile ini = TIniFile::FromBytes(ReadBytes(fs::path(TARVOLIN_FIXTURES) / fixture));
  for (const TKey& k : keys) ini.WriteString(k.section, k.key, k.value);
  return ini.ToBytes();
}

// 1 kΩ from the input node 1 to node 2, 1 kΩ from node 2 to ground, and 1 kΩ from node 3 to
// ground, which ties node 3 to 0 V; output nodes as given.
std::string Dividers(const char* outputs, const std::vector<TKey>& scales) {
  std::vector<TKey> keys = {{"Global", "Description", "Spannungsteiler"},
                            {"Global", "PartCount", "3"},
                            {"Global", "OutputNode", outputs},
                            {"Part01", "Type", "0"},
                            {"Part01", "Value", "1,0000E3"},
                            {"Part02", "NodeP", "2"},
                            {"Part02", "NodeN", "0"},
                            {"Part02", "Type", "0"},
                            {"Part02", "Value", "1,0000E3"},
                            {"Part03", "Type", "0"},
                            {"Part03", "NodeP", "3"},
                            {"Part03", "NodeN", "0"},
                            {"Part03", "Value", "1,0000E3"}};
  keys.insert(keys.end(), scales.begin(), scales.end());
  return CircuitFile("tiefpass.nwd", keys);
}

constexpr TFPoint kNoPrinterPage{21.0, 29.48};
constexpr TFPoint kA5{14.8, 21.0};

class TSilentSink : public TMessageSink {
 public:
  void ShowError(const std::string&, const std::string& text) override { errors += text; }
  std::string errors;
};

class PageFromFileTest : public ::testing::Test {
 protected:
  // Loads the file as the program does, computes it and draws its page, by default on the page
  // without printer (21.0 × 29.48 cm).
  void DrawPage(const std::string& name, const std::string& bytes, TDiagramKind kind,
                TFPoint pageSize = kNoPrinterPage) {
    const fs::path file = dir_ / name;
    WriteBytes(file, bytes);
    ASSERT_EQ(LoadCircuit(file.string(), *model_), TLoadResult::Loaded);
    TSilentSink sink;
    ASSERT_TRUE(Calculate(*model_, sink)) << sink.errors;
    page_ = {kind, file.string(), model_->Description, "15.12.2026"};
    page_.Legend = legend_;
    SetupPlotField(plot_, pageSize);
    plot_.SetClipWindow(plot_.WindField);
    TDiagramRenderer(*model_, page_).DrawDiagram(plot_);
  }

  std::vector<TRecordingSurface::TRecord> LinesIn(TColor color) const {
    std::vector<TRecordingSurface::TRecord> lines;
    for (const auto& r : surface_.Of(TKind::Line)) {
      if (r.Pen.Color == color) lines.push_back(r);
    }
    return lines;
  }

  const TTextBoxSurface::TBox* Box(const std::string& text) const {
    for (const auto& b : surface_.Boxes()) {
      if (b.text == text) return &b;
    }
    return nullptr;
  }

  TSeparatorGuard comma_{','};
  TTempFolder folder_{"pages"};
  const fs::path dir_ = folder_.Path();
  bool legend_ = false;
  std::unique_ptr<TCircuitModel> model_ = std::make_unique<TCircuitModel>();
  TDiagramPage page_;
  TTextBoxSurface surface_;
  TPlot plot_{&surface_};
};

// Regression: the scale mapped its lower end to −1.0000000000000002 of the panel, the inside test
// was exact, and a step with both ends "outside" was not drawn, so a curve lying on the lower end
// vanished: the divider (0.5, 0°) on manual scales from 0.5 and from 0°, and a node tied to
// ground (−200 dB) on the automatic decibel scale that ends at −200.
TEST_F(PageFromFileTest, RegressionCurveOnTheLowerEndOfAScaleVanished) {
  DrawPage("teiler.nwd",
           Dividers("2", {{"Amplitude", "AutoScale", "0"}, {"Amplitude", "ScaleType", "0"},
                          {"Amplitude", "ScaleFrom", "0,50000"}, {"Amplitude", "ScaleTo", "1,0000"},
                          {"Phase", "AutoScale", "0"}, {"Phase", "ScaleFrom", "0,0000"},
                          {"Phase", "ScaleTo", "90,000"}}),
           TDiagramKind::dkBode);
  const TBodeLayout layout = BodeLayout(plot_.PlotField);
  int amplitude = 0, phase = 0;
  for (const auto& l : LinesIn(model_->CvFixColors[1])) {
    const int edge = l.From.Y > 1500 ? RoundHalfEven(layout.Amplitude.y0 * 100)
                                     : RoundHalfEven(layout.Phase.y0 * 100);
    EXPECT_EQ(l.From.Y, edge);
    EXPECT_EQ(l.To.Y, edge);
    ++(l.From.Y > 1500 ? amplitude : phase);
  }
  EXPECT_EQ(amplitude, model_->NPkt) << "every step of the amplitude curve";
  EXPECT_EQ(phase, model_->NPkt) << "every step of the phase curve";

  surface_.Clear();
  DrawPage("masse.nwd", Dividers("2,3", {}), TDiagramKind::dkBode);
  ASSERT_EQ(model_->ScAmpl.SBeg, -200);
  int grounded = 0;
  for (const auto& l : LinesIn(model_->CvFixColors[2])) {
    if (l.From.Y < 1500) continue;  // phase panel
    EXPECT_EQ(l.From.Y, RoundHalfEven(layout.Amplitude.y0 * 100));
    ++grounded;
  }
  EXPECT_EQ(grounded, model_->NPkt) << "the amplitude curve of the grounded node";
}

// Regression: the phases of a resistive circuit are all 0, the maximum search starts at the
// smallest positive double, and the automatic phase scale ran from 0 to 4.9E-324: a range no page
// can show, so the panel stayed without labels and curves. It is taken as the value 0.
TEST_F(PageFromFileTest, RegressionAllZeroPhaseLeftItsPanelEmpty) {
  DrawPage("teiler.nwd", Dividers("2,3", {}), TDiagramKind::dkBode);
  EXPECT_NEAR(model_->ScPhase.SBeg, -0.55, 1e-12);
  EXPECT_NEAR(model_->ScPhase.SEnd, 0.55, 1e-12);
  const TPanelFrame phasePanel = BodeLayout(plot_.PlotField).Phase;
  const double middle = phasePanel.y0 + phasePanel.h / 2;
  for (const TColor color : {model_->CvFixColors[1], model_->CvFixColors[2]}) {
    int phase = 0;
    for (const auto& l : LinesIn(color)) {
      if (l.From.Y > 1500) continue;  // amplitude panel
      EXPECT_EQ(l.From.Y, RoundHalfEven(middle * 100));
      ++phase;
    }
    EXPECT_EQ(phase, model_->NPkt) << "the phase curve at 0°";
  }
  EXPECT_NE(Box("-0,40"), nullptr) << "the phase axis is labelled";
}

// Regression: a file name with "_" was measured without it but drawn with it, so the
// right-aligned footer ran off the page and lost the date's closing bracket; and a description
// with raised text lost the raise at the top edge ("1,6·103"), the raised piece being pushed
// back onto the baseline.
TEST_F(PageFromFileTest, RegressionFooterRanOffAndHeaderLostItsRaise) {
  DrawPage("mein_filter_v2.nwd",
           CircuitFile("tiefpass.nwd", {{"Global", "Description", "Tiefpass 1,6\u00B710^3_ Hz"}}),
           TDiagramKind::dkBode);
  const TRect& field = plot_.WindField;
  const TTextBoxSurface::TBox* footer = Box("mein_filter_v2.nwd (15.12.2026)");
  ASSERT_NE(footer, nullptr);
  EXPECT_LE(footer->right, field.Right - 20) << "ends 0.2 cm inside the right edge";
  EXPECT_GT(footer->right, field.Right - 30);

  std::vector<TRecordingSurface::TRecord> header;
  for (const auto& t : surface_.Of(TKind::Text)) {
    if (t.Font.Height == -50) header.push_back(t);
  }
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(header[1].Text, "3");
  EXPECT_NEAR(header[1].From.Y - header[0].From.Y, 18, 1) << "raised by 0.4 × 0.9 × 0.5 cm";
  EXPECT_EQ(header[2].From.Y, header[0].From.Y);
  EXPECT_LE(Box("3")->top, field.Top);
}

struct TPageCase {
  const char* what;
  const char* fixture;
  std::vector<TKey> keys;
  TDiagramKind kind;
  TFPoint page = kNoPrinterPage;
  bool legend = false;
};

class PageTextsTest : public PageFromFileTest, public ::testing::WithParamInterface<TPageCase> {};

// No text of a page overlaps another, and every text lies inside the plot field: labels, titles,
// header and footer. Regression for labels that ran together ("500600700800900") on a range of
// exactly two decades, and for "Imaginärteil" and real axis labels over the header line. The
// legend's box covers no text but its own.
TEST_P(PageTextsTest, NoTextOverlapsAnotherOrLeavesTheField) {
  const TPageCase& c = GetParam();
  legend_ = c.legend;
  DrawPage("kreis_1.nwd", CircuitFile(c.fixture, c.keys), c.kind, c.page);
  const auto& boxes = surface_.Boxes();
  ASSERT_GT(boxes.size(), 8u);
  // Widths are measured in whole device units: the ink may reach a unit further.
  const TRect& f = plot_.WindField;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& a = boxes[i];
    EXPECT_TRUE(a.left >= f.Left - 1 && a.right <= f.Right + 1 && a.bottom >= f.Bottom - 1 &&
                a.top <= f.Top + 1)
        << "'" << a.text << "' leaves the field";
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(a.Overlaps(boxes[j])) << "'" << a.text << "' overlaps '" << boxes[j].text << "'";
    }
  }
  std::vector<TRecordingSurface::TRecord> fills;
  for (const auto& f : surface_.Of(TKind::Fill)) {
    if (f.Brush.Color != 0) fills.push_back(f);  // not the black dots of the frequency marks
  }
  ASSERT_EQ(fills.size(), c.legend ? 2u : 1u) << "the page's background, and the legend's box";
  if (!c.legend) return;
  const TRect& box = fills.back().Rect;
  const TTextBoxSurface::TBox legend{"", double(box.Left), double(box.Top), double(box.Right),
                                     double(box.Bottom)};
  for (const auto& t : boxes) {
    const bool inside = t.left >= box.Left && t.right <= box.Right + 1 && t.bottom >= box.Bottom &&
                        t.top <= box.Top;
    EXPECT_TRUE(inside || !t.Overlaps(legend)) << "'" << t.text << "' under the legend";
  }
}

std::vector<TKey> Scale(const char* section, const char* mode, const char* from, const char* to) {
  return {{section, "AutoScale", "0"},
          {section, "ScaleType", mode},
          {section, "ScaleFrom", from},
          {section, "ScaleTo", to}};
}

std::vector<TKey> operator+(std::vector<TKey> a, const std::vector<TKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The low-pass on its locus page with manual real and imaginary ranges.
TPageCase Locus(const char* what, const char* reFrom, const char* reTo, const char* imFrom,
                const char* imTo) {
  return {what, "tiefpass.nwd",
          Scale("RealPart", "0", reFrom, reTo) + Scale("ImagPart", "0", imFrom, imTo),
          TDiagramKind::dkLocus};
}

const std::vector<TKey> kRaisedHeader = {{"Global", "Description", "Tiefpass 1,6\u00B710^3_ Hz"}};

INSTANTIATE_TEST_SUITE_P(
    Pages, PageTextsTest,
    ::testing::Values(
        TPageCase{"low-pass", "tiefpass.nwd", kRaisedHeader, TDiagramKind::dkBode},
        TPageCase{"low-pass locus", "tiefpass.nwd", kRaisedHeader, TDiagramKind::dkLocus},
        TPageCase{"worst case", "worst.nwd", {}, TDiagramKind::dkBode},
        TPageCase{"worst case locus", "worst.nwd", {}, TDiagramKind::dkLocus},
        TPageCase{"two decades", "tiefpass.nwd", Scale("Frequency", "1", "100,00", "10,000E3"),
                  TDiagramKind::dkBode},
        TPageCase{"two decades begun", "tiefpass.nwd",
                  Scale("Frequency", "1", "100,00", "5,0000E3"), TDiagramKind::dkBode},
        TPageCase{"one decade", "tiefpass.nwd", Scale("Frequency", "1", "1,0000E3", "10,000E3"),
                  TDiagramKind::dkBode},
        TPageCase{"linear frequencies", "tiefpass.nwd",
                  Scale("Frequency", "0", "100,00", "10,000E3"), TDiagramKind::dkBode},
        TPageCase{"long linear labels", "tiefpass.nwd",
                  Scale("Frequency", "0", "1000000", "1000010"), TDiagramKind::dkBode},
        // On a small page a label held inside at the axis end must keep apart from the next.
        TPageCase{"long linear labels on A5", "tiefpass.nwd",
                  Scale("Frequency", "0", "1000000", "1000010"), TDiagramKind::dkBode, kA5},
        TPageCase{"worst case on A5", "worst.nwd", {}, TDiagramKind::dkBode, kA5},
        TPageCase{"logarithmic amplitude over two decades", "tiefpass.nwd",
                  Scale("Amplitude", "1", "10,000E-3", "1,0000"), TDiagramKind::dkBode},
        Locus("locus, imaginary range up to 0", "0,0000", "1,0000", "-0,60000", "0,0000"),
        Locus("locus, both ranges up to 0", "-1,0000", "0,0000", "-0,60000", "-0,10000"),
        Locus("locus, both ranges from 0", "0,0000", "1,0000", "0,0000", "0,60000"),
        Locus("locus, real range below 0", "-2,0000", "-0,50000", "0,0000", "1,0000"),
        Locus("locus through the origin", "-1,0000", "3,0000", "-2,0000", "1,0000"),
        TPageCase{"low-pass with legend", "tiefpass.nwd", {}, TDiagramKind::dkBode,
                  kNoPrinterPage, true},
        TPageCase{"low-pass locus with legend", "tiefpass.nwd", {}, TDiagramKind::dkLocus,
                  kNoPrinterPage, true},
        TPageCase{"worst case with legend", "worst.nwd", {}, TDiagramKind::dkBode,
                  kNoPrinterPage, true},
        TPageCase{"worst case locus with legend", "worst.nwd", {}, TDiagramKind::dkLocus,
                  kNoPrinterPage, true},
        TPageCase{"worst case on A5 with legend", "worst.nwd", {}, TDiagramKind::dkBode, kA5,
                  true},
        TPageCase{"worst case locus on A5 with legend", "worst.nwd", {}, TDiagramKind::dkLocus,
                  kA5, true},
        TPageCase{"Sallen-Key locus", "sallen_key.nwd", {}, TDiagramKind::dkLocus},
        TPageCase{"falling frequencies", "tiefpass.nwd",
                  Scale("Frequency", "1", "100,00E3", "10,000"), TDiagramKind::dkBode},
        TPageCase{"falling linear frequencies", "tiefpass.nwd",
                  Scale("Frequency", "0", "100,00E3", "10,000"), TDiagramKind::dkBode},
        TPageCase{"locus through the origin with legend", "worst.nwd",
                  Scale("RealPart", "0", "-0,10000", "0,40000") +
                      Scale("ImagPart", "0", "-0,10000", "0,10000"),
                  TDiagramKind::dkLocus, kNoPrinterPage, true}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Regression: on the locus page of the Sallen-Key low-pass the grid line at Re = 0.5 was
// labelled "0" and the one at 1 "1": the digit count, taken from the sum of the range's ends,
// was too small for the step of 0.5.
TEST_F(PageFromFileTest, RegressionSallenKeyLocusLabelsStoodAwayFromTheirValues) {
  DrawPage("sallen_key.nwd", ReadBytes(fs::path(TARVOLIN_FIXTURES) / "sallen_key.nwd"),
           TDiagramKind::dkLocus);
  const TScale& re = model_->ScReal;
  ASSERT_LT(re.SBeg, 0);
  ASSERT_GT(re.SEnd, 1);
  const TPanelFrame p = LocusLayout(plot_.PlotField, re, model_->ScImag).Panel;
  for (const auto& [text, value] : {std::pair{"0,50", 0.5}, std::pair{"1,0", 1.0}}) {
    const TTextBoxSurface::TBox* box = Box(text);
    ASSERT_NE(box, nullptr) << text;
    const double x = p.xl + (value - re.SBeg) / (re.SEnd - re.SBeg) * (p.xr - p.xl);
    EXPECT_NEAR((box->left + box->right) / 2, 100 * x, 5) << text;
  }
  EXPECT_EQ(Box("0"), nullptr) << "the imaginary axis stands at 0 and leaves it unlabelled";
}

struct TFallingCase {
  const char* what;
  const char* mode;  // ScaleType of the frequency range
};

void PrintTo(const TFallingCase& c, std::ostream* os) { *os << c.what; }

class FallingPageTest : public PageFromFileTest,
                        public ::testing::WithParamInterface<TFallingCase> {
 protected:
  struct TFrequencyAxis {
    std::vector<std::vector<int>> lines;  // vertical: ticks and grid lines, [x, y1, y2]
    std::vector<std::pair<std::string, double>> labels;  // text, centre; inside the panel's ends
    std::vector<std::vector<int>> curve;  // amplitude curve steps, [x1, y1, x2, y2], x1 ≤ x2
  };

  // The low-pass's page with the frequency range from `from` to `to`, read back mirrored about
  // the panels' middle when `mirror`: what belongs to the frequency axes and the amplitude curve.
  TFrequencyAxis Draw(const char* from, const char* to, bool mirror) {
    surface_.Clear();
    DrawPage("tiefpass_1.nwd",
             CircuitFile("tiefpass.nwd", Scale("Frequency", GetParam().mode, from, to)),
             TDiagramKind::dkBode);
    const TBodeLayout layout = BodeLayout(plot_.PlotField);
    const int xl = RoundHalfEven(100 * layout.Amplitude.xl);
    const int xr = RoundHalfEven(100 * layout.Amplitude.xr);
    const auto x = [&](double device) { return mirror ? xl + xr - device : device; };
    std::vector<std::vector<int>> lines;
    for (const auto& l : LinesIn(0)) {
      if (l.From.X != l.To.X) continue;
      lines.push_back({l.From.X, std::min(l.From.Y, l.To.Y), std::max(l.From.Y, l.To.Y)});
    }
    TFrequencyAxis axis;
    for (const TPanelFrame& p : {layout.Amplitude, layout.Phase}) {
      const int y0 = RoundHalfEven(100 * p.y0);
      // The value axis stands at the left in either direction.
      const auto valueAxis = std::find(lines.begin(), lines.end(),
                                       std::vector<int>{xl, y0, RoundHalfEven(100 * (p.y0 + p.h))});
      if (valueAxis != lines.end()) lines.erase(valueAxis);
      for (const auto& t : surface_.Of(TKind::Text)) {
        // The labels below the axis; the unit "f/Hz" lies lower. Those at the panel's ends may
        // be held inside the plot field (by up to half their width), which lies nearer on the
        // right.
        const double centre = t.From.X + surface_.TextWidth(t.Text) / 2.0;
        if (t.From.Y < y0 && t.From.Y > y0 - 50 && centre > xl + 50 && centre < xr - 50) {
          axis.labels.emplace_back(t.Text, x(centre));
        }
      }
    }
    for (const auto& l : lines) axis.lines.push_back({int(x(l[0])), l[1], l[2]});
    for (const auto& l : LinesIn(model_->CvFixColors[1])) {
      if (l.From.Y < 1500) continue;  // phase panel
      const int a = int(x(l.From.X)), b = int(x(l.To.X));
      axis.curve.push_back(a <= b ? std::vector<int>{a, l.From.Y, b, l.To.Y}
                                  : std::vector<int>{b, l.To.Y, a, l.From.Y});
    }
    std::sort(axis.lines.begin(), axis.lines.end());
    std::sort(axis.curve.begin(), axis.curve.end());
    std::sort(axis.labels.begin(), axis.labels.end());
    return axis;
  }
};

void ExpectNear(const std::vector<std::vector<int>>& actual,
                const std::vector<std::vector<int>>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_NEAR(actual[i][k], expected[i][k], 1) << what << " " << i;
    }
  }
}

// Regression: a frequency range from high to low drew its axes without labels, ticks or grid,
// so a low-pass looked like a high-pass. The falling page is the rising one mirrored: the high
// frequencies on the left, the curve placed by the same labels.
TEST_P(FallingPageTest, RegressionFallingFrequencyRangeDrewNoFrequencyAxis) {
  const TFrequencyAxis rising = Draw("10,000", "100,00E3", false);
  const TFrequencyAxis falling = Draw("100,00E3", "10,000", true);
  ASSERT_GE(rising.labels.size(), 6u) << "labels under both panels";
  ExpectNear(falling.lines, rising.lines, "tick or grid line");
  ExpectNear(falling.curve, rising.curve, "curve step");
  ASSERT_EQ(falling.labels.size(), rising.labels.size());
  for (std::size_t i = 0; i < rising.labels.size(); ++i) {
    EXPECT_EQ(falling.labels[i].first, rising.labels[i].first);
    EXPECT_NEAR(falling.labels[i].second, rising.labels[i].second, 2) << rising.labels[i].first;
  }
  // Unmirrored: the low-pass's gain is low at 100 kHz on the left and high at 10 Hz on the right.
  const auto steps = LinesIn(model_->CvFixColors[1]);
  EXPECT_LT(steps.front().From.X, steps[model_->NPkt - 1].To.X);
  EXPECT_LT(steps.front().From.Y, steps[model_->NPkt - 1].To.Y);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FallingPageTest,
                         ::testing::Values(TFallingCase{"logarithmic", "1"},
                                           TFallingCase{"linear", "0"}),
                         TCaseName());

}  // namespace
