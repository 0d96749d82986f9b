// The frequency marks on the locus curves: which frequencies, their texts, and where the dots
// stand on a page.
#include "diagram/locus_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "diagram/diagram_renderer.h"
#include "diagram/panel_scales.h"
#include "plot/recording_surface.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"
#include "tests/support/separator_guard.h"

namespace {

using TKind = TRecordingSurface::TKind;

// One range and the marks expected for it. `f` and `texts` run in parallel and in rising order,
// even where `first` lies above `last`; both stay empty for a range that gets no marks.
struct TMarksCase {
  const char* what;
  double first, last;
  bool logarithmic;
  std::vector<double> f;
  std::vector<std::string> texts;
  // Last member with a default, so a row may leave it out; the row that expects "1.0k Hz" sets a
  // point.
  char separator = ',';
};

void PrintTo(const TMarksCase& c, std::ostream* os) { *os << c.what; }

class FrequencyMarksTest : public ::testing::TestWithParam<TMarksCase> {};

TEST_P(FrequencyMarksTest, MarksEveryDecadeOrAFewRoundValues) {
  const TMarksCase& c = GetParam();
  // Has to stand before the call to FrequencyMarks, because the separator goes into the texts:
  // 1000 reads "1,0k Hz" or "1.0k Hz".
  const TSeparatorGuard separator(c.separator);
  std::vector<double> f;
  std::vector<std::string> texts;
  for (const TFrequencyMark& m : FrequencyMarks(c.first, c.last, c.logarithmic)) {
    f.push_back(m.F);
    texts.push_back(m.Text);
  }
  // Fatal, since the loop below indexes `c.f` by the size of `f`.
  ASSERT_EQ(f.size(), c.f.size());
  // The tolerance is relative, 1e-4 Hz at 100 kHz but 1e-10 Hz at 0.1 Hz, so an end that is off by
  // 1e-14 of its value still counts as the decade.
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(f[i], c.f[i], 1e-9 * c.f[i]) << i;
  EXPECT_EQ(texts, c.texts);
}

// On a logarithmic range the decades serve as marks if at least two lie in it: 20 Hz to 200 kHz
// holds four. 500 Hz to 5 kHz holds just 1 kHz and falls back to round values, as linear ranges
// do. Narrow bands need more digits, or 1000 and 1002 would read alike.
INSTANTIATE_TEST_SUITE_P(
    Ranges, FrequencyMarksTest,
    ::testing::Values(
        TMarksCase{"decades with the ends", 10, 100e3, true,
                   {10, 100, 1e3, 10e3, 100e3},
                   {"10 Hz", "100 Hz", "1,0k Hz", "10k Hz", "100k Hz"}},
        TMarksCase{"ends rounded just inside the decades", 10 * (1 + 1e-14), 100e3 * (1 - 1e-14),
                   true, {10, 100, 1e3, 10e3, 100e3},
                   {"10 Hz", "100 Hz", "1,0k Hz", "10k Hz", "100k Hz"}},
        TMarksCase{"decades between the ends", 20, 200e3, true, {100, 1e3, 10e3, 100e3},
                   {"100 Hz", "1,0k Hz", "10k Hz", "100k Hz"}},
        TMarksCase{"falling range", 1e6, 0.1, true,
                   {0.1, 1, 10, 100, 1e3, 10e3, 100e3, 1e6},
                   {"0,10 Hz", "1,0 Hz", "10 Hz", "100 Hz", "1,0k Hz", "10k Hz", "100k Hz",
                    "1,0M Hz"}},
        TMarksCase{"one decade: round values", 500, 5e3, true, {1e3, 2e3, 3e3, 4e3, 5e3},
                   {"1,0k Hz", "2,0k Hz", "3,0k Hz", "4,0k Hz", "5,0k Hz"}},
        TMarksCase{"no decade: round values", 200, 800, true, {200, 400, 600, 800},
                   {"200 Hz", "400 Hz", "600 Hz", "800 Hz"}},
        TMarksCase{"linear", 100, 10e3, false, {2e3, 4e3, 6e3, 8e3, 10e3},
                   {"2,0k Hz", "4,0k Hz", "6,0k Hz", "8,0k Hz", "10k Hz"}},
        TMarksCase{"linear from 0, which has no point", 0, 1e3, false, {200, 400, 600, 800, 1e3},
                   {"200 Hz", "400 Hz", "600 Hz", "800 Hz", "1,0k Hz"}},
        TMarksCase{"linear in a narrow band", 1000, 1010, false,
                   {1000, 1002, 1004, 1006, 1008, 1010},
                   {"1,000k Hz", "1,002k Hz", "1,004k Hz", "1,006k Hz", "1,008k Hz",
                    "1,010k Hz"}},
        TMarksCase{"point as separator", 500, 2e3, false, {500, 1000, 1500, 2000},
                   {"500 Hz", "1.0k Hz", "1.5k Hz", "2.0k Hz"}, '.'},
        TMarksCase{"a single frequency", 1e3, 1e3, true, {}, {}},
        TMarksCase{"no number", NAN, 1e3, true, {}, {}},
        TMarksCase{"infinite", 10, INFINITY, false, {}, {}}),
    TCaseName());

// An RC low-pass with its corner at 1.59 kHz, swept from 20 Hz to 200 kHz in eight steps, so that
// no decade is a sweep point and the curve between the points is far off the circuit's H.
TModelPtr LowPass() {
  TModelPtr m = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2});
  m->ScFreq = {true, TScaleMode::scLog, 20, 200e3};
  // Eight steps over four decades make half a decade each: 20, 63, 200, 632, 2000 Hz and so on,
  // which puts 1 kHz between two points.
  m->NPkt = 8;
  TRecordingSink sink;
  // Not an ASSERT, which can't be used in a function that returns a value.
  EXPECT_TRUE(Calculate(*m, sink)) << sink.texts;
  return m;
}

// 1/(1 + jωRC) with the R and C of LowPass repeated, so both must change together. At 1 kHz ωRC is
// 0.628 and H is about 0.717 − 0.450j.
std::complex<double> ExactH(double f) {
  return 1.0 / std::complex<double>(1, 2 * M_PI * f * 1000 * 100e-9);
}

// Leads from a mark's text back to its frequency. The keys are written with a comma and match only
// while that separator is set.
const std::map<std::string, double> kDecades = {
    {"100 Hz", 100}, {"1,0k Hz", 1e3}, {"10k Hz", 10e3}, {"100k Hz", 100e3}};

class LocusMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plot_.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
    plot_.SetClipWindow(plot_.WindField);
    page_.Kind = TDiagramKind::dkLocus;
  }

  // Clears the surface first, so that a test drawing several times reads the marks of its last
  // page alone.
  void Draw(const TCircuitModel& m) {
    surface_.Clear();
    TDiagramRenderer(m, page_).DrawDiagram(plot_);
  }

  // The texts of the marks, and the centres of the dots (three black squares each).
  std::vector<std::string> MarkTexts() const {
    std::vector<std::string> texts;
    for (const auto& r : surface_.Of(TKind::Text)) {
      // The length test drops a bare " Hz" without a number.
      if (r.Text.size() > 3 && r.Text.ends_with(" Hz")) texts.push_back(r.Text);
    }
    return texts;
  }
  std::vector<TFPoint> Dots() const {
    std::vector<TFPoint> dots;
    int squares = 0;
    for (const auto& r : surface_.Of(TKind::Fill)) {
      if (r.Brush.Color != 0) continue;
      // Takes the first square of each three, which relies on a dot's squares being drawn in
      // succession about one centre. Six squares give two dots, from the first and the fourth.
      if (squares++ % 3 == 0) {
        dots.push_back({(r.Rect.Left + r.Rect.Right) / 2.0, (r.Rect.Top + r.Rect.Bottom) / 2.0});
      }
    }
    EXPECT_EQ(squares % 3, 0);
    return dots;
  }

  // Where the page places H, in device units.
  TFPoint Place(const TCircuitModel& m, std::complex<double> H) const {
    // A plot of its own leaves `plot_` and the recording untouched. Its field must equal the one
    // in SetUp, and the model must be calculated already, as the layout depends on its real and
    // imaginary scales.
    TPlot mapper;
    mapper.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
    const TPanelFrame panel = LocusLayout(mapper.PlotField, m.ScReal, m.ScImag).Panel;
    EXPECT_TRUE(MapLocusPanel(mapper, m, panel));
    return {100 * mapper.UserScale(1, H.real()), 100 * mapper.UserScale(2, H.imag())};
  }

  // Every mark's dot stands at the exact H of its frequency on the circuit `exact` gives.
  void ExpectDotsAtExactH(const TCircuitModel& m,
                          const std::function<std::complex<double>(double)>& exact) const {
    const std::vector<std::string> texts = MarkTexts();
    const std::vector<TFPoint> dots = Dots();
    // Texts and dots are paired by drawing order. Two empty lists would pass here, so callers
    // first make sure that there are marks.
    ASSERT_EQ(dots.size(), texts.size()) << "a dot for every text";
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(kDecades.count(texts[i]), 1u) << texts[i];
      const TFPoint at = Place(m, exact(kDecades.at(texts[i])));
      // One device unit is 0.01 cm, as Place multiplies by 100.
      EXPECT_NEAR(dots[i].X, at.X, 1) << texts[i];
      EXPECT_NEAR(dots[i].Y, at.Y, 1) << texts[i];
    }
  }

  TSeparatorGuard comma_{','};
  // Declared before `plot_`, which is given its address, so it is constructed first and destroyed
  // last.
  TRecordingSurface surface_;
  TPlot plot_{&surface_};
  TDiagramPage page_;
};

TEST_F(LocusMarksTest, DotsStandAtTheExactHNotOnTheSweepsChords) {
  const TModelPtr m = LowPass();
  Draw(*m);
  const std::vector<std::string> texts = MarkTexts();
  // At 1 kHz the chord from 632 Hz to 2 kHz passes Im H ≈ −0.39 where the true curve has −0.45, so
  // a dot on the chord would miss.
  for (const char* decade : {"1,0k Hz", "10k Hz"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), decade), texts.end()) << decade;
  }
  ExpectDotsAtExactH(*m, ExactH);
}

// After an edit the page still shows the curves as calculated; the marks stay on them.
TEST_F(LocusMarksTest, MarksStayOnTheCalculatedCurvesAfterAnEdit) {
  const TModelPtr m = LowPass();
  // Copied before the edit, and kept alive during Draw because the page receives a plain pointer.
  // With the edited 1 µF, 1 kHz would stand near 0.025 − 0.155j.
  const auto calculated = std::make_unique<TCircuitModel>(*m);
  m->Parts[2].Value = 1e-6;
  page_.Circuit = calculated.get();
  Draw(*m);
  ASSERT_FALSE(MarkTexts().empty());
  ExpectDotsAtExactH(*m, ExactH);
}

TEST_F(LocusMarksTest, NoMarksWhenTurnedOffOrOnTheBodePage) {
  const TModelPtr m = LowPass();
  Draw(*m);
  // Shows that this circuit does get marks, so their absence below comes from the switch.
  ASSERT_FALSE(MarkTexts().empty());
  m->FreqMarks = false;
  Draw(*m);
  EXPECT_TRUE(MarkTexts().empty());
  EXPECT_TRUE(Dots().empty());
  // Turned on again so that the page kind alone accounts for the missing marks.
  m->FreqMarks = true;
  page_.Kind = TDiagramKind::dkBode;
  Draw(*m);
  EXPECT_TRUE(MarkTexts().empty());
  EXPECT_TRUE(Dots().empty());
}

// Regression for texts piling up: curves that lie on one another carry each mark once.
TEST_F(LocusMarksTest, CurvesOnOneAnotherCarryEachMarkOnce) {
  TModelPtr m = Circuit({R(1, 2, 1000), C(2, 0, 100e-9)}, 1, {2, 2});
  m->ScFreq = {true, TScaleMode::scLog, 20, 200e3};
  // Three equal values for the resistor, together with node 2 given twice as output, make all
  // curves coincide.
  MakeVariable(*m, 1, {1000, 1000, 1000});
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(*m, sink)) << sink.texts;
  Draw(*m);
  std::vector<std::string> texts = MarkTexts();
  ASSERT_GE(texts.size(), 2u);
  // adjacent_find compares neighbours only, so equal texts must be brought together first.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "a text twice";
  // Catches dots drawn repeatedly on one spot, which the texts alone would not reveal.
  EXPECT_EQ(Dots().size(), texts.size());
}

}  // namespace
