// The legend of the curves, drawn by the renderer on a surface that measures text with the real
// plotting font.
#include "diagram/diagram_legend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/number_utils.h"
#include "diagram/curve_colors.h"
#include "diagram/diagram_renderer.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"
#include "text_box_surface.h"

namespace {

using TKind = TRecordingSurface::TKind;
using TRecord = TRecordingSurface::TRecord;
using TBox = TTextBoxSurface::TBox;

constexpr TColor kWhite = 0xFFFFFF;
constexpr int kOutputNodes[] = {3, 5, 7, 9};

// A computed first-order low-pass with its corner at 1 kHz on every output and variant, R2 the
// variable part (1 kΩ) with the values 500 Ω, 1 kΩ, 1,5 kΩ, ...; amplitude(f) may replace the
// low-pass amplitude.
std::unique_ptr<TCircuitModel> LowPass(int outputs, int values,
                                       std::function<double(double)> amplitude = nullptr) {
  auto m = std::make_unique<TCircuitModel>();
  m->PartCount = 2;
  m->Parts[2] = {TPartType::ptR, 2, 2, 0, 0, "", 1000, 20};
  m->ONodeCount = outputs;
  for (int o = 1; o <= outputs; ++o) m->OutNodes[o] = kOutputNodes[o - 1];
  m->VarNdx = values > 0 ? 2 : 0;
  m->VarCount = values;
  for (int v = 1; v <= values; ++v) m->VarValues[v] = 500.0 * v;
  m->CvFixStyle = 2;
  m->CvFixWidth = 3;
  m->CvVarStyle = 3;
  m->CvVarWidth = 1;
  m->ScReal = {false, TScaleMode::scLin, -0.05, 1.05};
  m->ScImag = {false, TScaleMode::scLin, -0.55, 0.05};
  for (int k = 0; k <= m->NPkt; ++k) {
    const double f = 10 * std::pow(10.0, 4.0 * k / m->NPkt);
    const double x = f / 1000;
    m->Freq[k] = f;
    for (int c = 0; c < kCurveCount; ++c) {
      m->Real[c].Data[k] = 1 / (1 + x * x);
      m->Imag[c].Data[k] = -x / (1 + x * x);
      m->Ampl[c].Data[k] = amplitude ? amplitude(f) : 1 / std::sqrt(1 + x * x);
      m->Phase[c].Data[k] = -std::atan(x) * 180 / M_PI;
    }
  }
  return m;
}

// A text or fill carries the pen position along in its record, but does not use it.
bool SameRecord(const TRecord& a, const TRecord& b) {
  const bool sameEnd = a.Kind != TKind::Line || a.To == b.To;
  return a.Kind == b.Kind && a.From == b.From && sameEnd && a.Rect == b.Rect &&
         a.Pen == b.Pen && a.Brush == b.Brush && a.Text == b.Text && a.Font == b.Font &&
         a.FontColor == b.FontColor;
}

bool Inside(const TBox& t, const TRect& r) {
  // The ink may reach a device unit beyond the measured width.
  return t.left >= r.Left - 1 && t.right <= r.Right + 1 && t.bottom >= r.Bottom - 1 &&
         t.top <= r.Top + 1;
}

bool Meets(const TBox& t, const TRect& r) {
  return t.left < r.Right && r.Left < t.right && t.bottom < r.Top && r.Bottom < t.top;
}

// One page drawn: every record and the ink box of every text.
struct TDrawing {
  std::vector<TRecord> records;
  std::vector<TBox> texts;
};

// What the legend added to a page: the records it put in, the white box and the texts in it.
struct TLegendDrawing {
  std::vector<TRecord> records;
  TRect box;
  std::vector<std::string> rows;
  std::vector<TBox> inside;   // ink of the legend's texts
  std::vector<TBox> outside;  // ink of the page's other texts
};

class LegendTest : public ::testing::Test {
 protected:
  void SetUp() override { page_.Date = "15.12.2026"; }

  TDrawing Draw(const TCircuitModel& m, bool legend, TFPoint pageSize = {21.0, 29.7}) {
    TTextBoxSurface surface;
    TPlot plot(&surface);
    plot.SetPlotField(pageSize, {1, 1, 1, 1});
    plot.SetClipWindow(plot.WindField);
    page_.Legend = legend;
    TDiagramRenderer(m, page_).DrawDiagram(plot);
    field_ = plot.PlotField;
    return {surface.Records(), surface.Boxes()};
  }

  // Draws the page without and with legend. The legend must be one run of records put into the
  // page drawn without it, which stays as it is around them.
  TLegendDrawing DrawLegend(const TCircuitModel& m) {
    const TDrawing off = Draw(m, false);
    const TDrawing on = Draw(m, true);
    TLegendDrawing l;
    const std::size_t added = on.records.size() - off.records.size();
    EXPECT_GT(on.records.size(), off.records.size()) << "the legend is drawn";
    if (on.records.size() <= off.records.size()) return l;
    std::size_t first = 0;
    while (first < off.records.size() && SameRecord(on.records[first], off.records[first])) {
      ++first;
    }
    for (std::size_t i = first; i < off.records.size(); ++i) {
      EXPECT_TRUE(SameRecord(on.records[i + added], off.records[i])) << "record " << i;
    }
    l.records.assign(on.records.begin() + first, on.records.begin() + first + added);
    EXPECT_EQ(l.records.front().Kind, TKind::Fill) << "the box comes first";
    EXPECT_EQ(l.records.front().Brush.Color, kWhite);
    l.box = l.records.front().Rect;
    for (const auto& r : l.records) {
      if (r.Kind == TKind::Text) l.rows.push_back(r.Text);
    }
    for (const TBox& t : on.texts) {
      const bool legend = std::find(l.rows.begin(), l.rows.end(), t.text) != l.rows.end();
      (legend ? l.inside : l.outside).push_back(t);
    }
    return l;
  }

  // The panel that carries the legend, in device units.
  TRect Panel(const TCircuitModel& m) const {
    const TPanelFrame p = page_.Kind == TDiagramKind::dkLocus
                              ? LocusLayout(field_, m.ScReal, m.ScImag).Panel
                              : BodeLayout(field_).Amplitude;
    return {static_cast<int32_t>(std::lround(p.xl * 100)),
            static_cast<int32_t>(std::lround((p.y0 + p.h) * 100)),
            static_cast<int32_t>(std::lround(p.xr * 100)),
            static_cast<int32_t>(std::lround(p.y0 * 100))};
  }

  TSeparatorGuard comma_{','};
  TDiagramPage page_;
  TFRect field_;
};

struct TContentCase {
  const char* what;
  TDiagramKind kind;
  int outputs;
  int values;
  bool graded = true;
};

void PrintTo(const TContentCase& c, std::ostream* os) { *os << c.what; }

class LegendContentTest : public LegendTest, public ::testing::WithParamInterface<TContentCase> {};

// Every output has its row with node (and the variable part's own value), the values follow in
// order, each line sample has its curve's colour, style and width, and everything lies in the
// white framed box inside the panel, clear of the page's other texts. With the graded family
// every value has a sample of every output's curve of its own; with the single colour one sample
// per output serves all values, which run on in wrapped rows.
TEST_P(LegendContentTest, RowsSamplesAndBox) {
  const TContentCase& c = GetParam();
  page_.Kind = c.kind;
  const auto m = LowPass(c.outputs, c.values);
  m->CvVarGraded = c.graded;
  const TLegendDrawing l = DrawLegend(*m);
  ASSERT_FALSE(l.records.empty());

  std::vector<std::string> expected;
  for (int o = 1; o <= c.outputs; ++o) {
    expected.push_back("Knoten " + std::to_string(kOutputNodes[o - 1]) +
                       (c.values > 0 ? ": R2 = 1,000k" : ""));
  }
  ASSERT_GE(l.rows.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(l.rows.begin(), l.rows.begin() + c.outputs), expected);
  std::vector<std::string> values(l.rows.begin() + c.outputs, l.rows.end());
  if (c.graded && c.values > 0) {
    std::vector<std::string> all = {"R2 ="};
    for (int v = 1; v <= c.values; ++v) all.push_back(ValueToStr(500.0 * v, 3));
    EXPECT_EQ(values, all) << "the part's name, then every value in order";
  } else {
    std::string joined;
    for (const std::string& row : values) joined += (joined.empty() ? "" : " ") + row;
    std::string all;
    for (int v = 1; v <= c.values; ++v) {
      all += (v > 1 ? "; " : "R2 = ") + ValueToStr(500.0 * v, 3);
    }
    EXPECT_EQ(joined, all) << "the values in order, wrapped after a \"; \"";
    if (c.values == 3) {
      EXPECT_EQ(joined, "R2 = 500,0; 1,000k; 1,500k");
    }
  }

  const TRect panel = Panel(*m);
  const TRect& box = l.box;
  EXPECT_TRUE(box.Left > panel.Left && box.Right < panel.Right && box.Bottom > panel.Bottom &&
              box.Top < panel.Top)
      << "box " << box.Left << ".." << box.Right << " x " << box.Bottom << ".." << box.Top;
  EXPECT_LT(box.Right - box.Left, 1000) << "no wider than 10 cm";
  for (const TBox& t : l.inside) EXPECT_TRUE(Inside(t, box)) << "'" << t.text << "' leaves the box";
  for (const TBox& t : l.outside) EXPECT_FALSE(Meets(t, box)) << "'" << t.text << "' under the box";

  int frame = 0;
  std::vector<int> fixed(c.outputs);
  // Samples of each output's variable lines, by value (all values alike without the family).
  std::vector<std::vector<int>> variable(c.outputs, std::vector<int>(c.values));
  for (const TRecord& r : l.records) {
    if (r.Kind != TKind::Line) continue;
    for (const TPoint p : {r.From, r.To}) {
      EXPECT_TRUE(p.X >= box.Left && p.X <= box.Right && p.Y >= box.Bottom && p.Y <= box.Top);
    }
    if (r.Pen.Color == 0) {
      ++frame;
      EXPECT_EQ(r.Pen.Style, TPenStyle::psSolid);
      EXPECT_EQ(r.Pen.Width, 1) << "a thin frame";
      continue;
    }
    EXPECT_GE(r.To.X - r.From.X, 60) << "a sample long enough for its dashes";
    for (int o = 1; o <= c.outputs; ++o) {
      if (r.Pen.Color == m->CvFixColors[o]) {
        ++fixed[o - 1];
        EXPECT_EQ(r.Pen.Style, TPenStyle::psDashDot);
        EXPECT_EQ(r.Pen.Width, 3);
      }
      for (int v = 1; v <= c.values; ++v) {
        if (r.Pen.Color != CurveColor(*m, v + 1, o)) continue;
        ++variable[o - 1][v - 1];
        EXPECT_EQ(r.Pen.Style, TPenStyle::psDash);
        EXPECT_EQ(r.Pen.Width, 1);
      }
    }
  }
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(fixed, std::vector<int>(c.outputs, 1)) << "one sample per output";
  for (int o = 1; o <= c.outputs; ++o) {
    EXPECT_EQ(variable[o - 1], std::vector<int>(c.values, 1))
        << "one sample of output " << o << (c.graded ? " per value" : " for all values");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegendContentTest,
    ::testing::Values(
        TContentCase{"Bode, one output", TDiagramKind::dkBode, 1, 0},
        TContentCase{"Bode, one output, three values", TDiagramKind::dkBode, 1, 3},
        TContentCase{"Bode, one output, three values, one colour", TDiagramKind::dkBode, 1, 3,
                     false},
        TContentCase{"Bode, four outputs", TDiagramKind::dkBode, 4, 0},
        TContentCase{"Bode, four outputs, 20 values", TDiagramKind::dkBode, 4, 20},
        TContentCase{"Bode, four outputs, 20 values, one colour", TDiagramKind::dkBode, 4, 20,
                     false},
        TContentCase{"locus, one output", TDiagramKind::dkLocus, 1, 0},
        TContentCase{"locus, one output, 20 values", TDiagramKind::dkLocus, 1, 20},
        TContentCase{"locus, one output, 20 values, one colour", TDiagramKind::dkLocus, 1, 20,
                     false},
        TContentCase{"locus, four outputs, 20 values", TDiagramKind::dkLocus, 4, 20},
        TContentCase{"locus, four outputs, 20 values, one colour", TDiagramKind::dkLocus, 4, 20,
                     false}),
    TCaseName());

// With the graded family each value's samples stand right before it, on its row, one above the
// other for the outputs; the values stand in columns, as many rows as they need and no more.
TEST_F(LegendTest, GradedValuesStandInColumnsAfterTheirSamples) {
  const auto m = LowPass(2, 20);
  const TLegendDrawing l = DrawLegend(*m);
  std::vector<TRecord> texts;
  for (const TRecord& r : l.records) {
    if (r.Kind == TKind::Text && r.Text != "R2 =" && r.Text.rfind("Knoten", 0) != 0) {
      texts.push_back(r);
    }
  }
  ASSERT_EQ(texts.size(), 20u);
  std::set<int> columns, rows;
  for (const TRecord& t : texts) {
    columns.insert(t.From.X);
    rows.insert(t.From.Y);
  }
  EXPECT_GE(columns.size(), 3u) << "several values a row";
  EXPECT_EQ(rows.size(), (20 + columns.size() - 1) / columns.size()) << "rows filled in turn";
  for (int v = 1; v <= 20; ++v) {
    const TRecord& text = texts[v - 1];
    const TBox* ink = nullptr;
    for (const TBox& b : l.inside) {
      if (b.text == text.Text) ink = &b;
    }
    ASSERT_NE(ink, nullptr);
    std::vector<int> heights;
    for (const TRecord& r : l.records) {
      if (r.Kind != TKind::Line) continue;
      const int o = r.Pen.Color == CurveColor(*m, v + 1, 1) ? 1
                    : r.Pen.Color == CurveColor(*m, v + 1, 2) ? 2 : 0;
      if (o == 0) continue;
      EXPECT_LT(r.To.X, ink->left) << text.Text << ": the sample before the value";
      EXPECT_GT(r.To.X, ink->left - 40) << text.Text << ": right before it";
      heights.push_back(r.From.Y);
    }
    ASSERT_EQ(heights.size(), 2u) << text.Text;
    EXPECT_GT(heights[0], heights[1]) << text.Text << ": output 1 above output 2";
    EXPECT_LT(std::abs((heights[0] + heights[1]) / 2 - (ink->top + ink->bottom) / 2), 15)
        << text.Text << ": on the value's row";
  }
}

TEST_F(LegendTest, OneOutputWithoutVariablePartIsOneRow) {
  const TLegendDrawing l = DrawLegend(*LowPass(1, 0));
  EXPECT_EQ(l.rows, std::vector<std::string>{"Knoten 3"});
  EXPECT_LT(l.box.Top - l.box.Bottom, 80) << "one row high";
}

// In the single colour twenty values wrap into rows of several values each, not one row each and
// not one long row.
TEST_F(LegendTest, TwentyValuesWrapIntoAFewRows) {
  const auto m = LowPass(1, 20);
  m->CvVarGraded = false;
  const TLegendDrawing l = DrawLegend(*m);
  const std::size_t valueRows = l.rows.size() - 1;
  EXPECT_GE(valueRows, 3u);
  EXPECT_LE(valueRows, 6u);
  for (std::size_t r = 1; r + 1 < l.rows.size(); ++r) EXPECT_EQ(l.rows[r].back(), ';');
  EXPECT_NE(l.rows.back().back(), ';');
}

struct TPlaceCase {
  const char* what;
  TDiagramKind kind;
  int outputs, values;
  std::function<double(double)> amplitude;  // over the frequency; none for the low-pass
  bool right, top;                          // the corner expected
  void (*change)(TCircuitModel&) = nullptr;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.what; }

class LegendPlaceTest : public LegendTest, public ::testing::WithParamInterface<TPlaceCase> {};

// The top right unless curves run there; on the locus page never on the labelled side of the
// imaginary axis, nor over the labels of the real axis.
TEST_P(LegendPlaceTest, TakesTheCornerWithFewestCurvePoints) {
  const TPlaceCase& c = GetParam();
  page_.Kind = c.kind;
  const auto m = LowPass(c.outputs, c.values, c.amplitude);
  if (c.change) c.change(*m);
  const TLegendDrawing l = DrawLegend(*m);
  const TRect panel = Panel(*m);
  EXPECT_EQ(l.box.Left + l.box.Right > panel.Left + panel.Right, c.right);
  EXPECT_EQ(l.box.Top + l.box.Bottom > panel.Top + panel.Bottom, c.top);
  for (const TBox& t : l.outside) EXPECT_FALSE(Meets(t, l.box)) << "'" << t.text << "' under the box";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegendPlaceTest,
    ::testing::Values(
        TPlaceCase{"falling amplitude", TDiagramKind::dkBode, 1, 0, nullptr, true, true},
        TPlaceCase{"rising amplitude", TDiagramKind::dkBode, 1, 0,
                   [](double f) { return 3 * f / 1e5; }, false, true},
        TPlaceCase{"amplitude along the top", TDiagramKind::dkBode, 1, 0,
                   [](double) { return 2.0; }, true, false},
        TPlaceCase{"locus, small box above the real axis", TDiagramKind::dkLocus, 1, 0, nullptr,
                   true, true},
        TPlaceCase{"locus, tall box below the real axis labels", TDiagramKind::dkLocus, 4, 20,
                   nullptr, true, false},
        // The top left is free of curves, but the imaginary axis has its labels on that side.
        TPlaceCase{"locus, axes crossing in the middle", TDiagramKind::dkLocus, 4, 20, nullptr,
                   true, false,
                   [](TCircuitModel& m) {
                     m.ScReal = {false, TScaleMode::scLin, -1.05, 1.05};
                     m.ScImag = {false, TScaleMode::scLin, -0.55, 0.55};
                     for (int c = 0; c < kCurveCount; ++c) {
                       for (int k = 0; k <= m.NPkt; ++k) m.Imag[c].Data[k] *= -1;
                     }
                   }}),
    TCaseName());

// Without curves, or without room for its box, the page stays as it is without legend.
TEST_F(LegendTest, NoLegendWithoutCurvesOrRoom) {
  const auto m = LowPass(4, 20);
  const auto same = [&](const TDrawing& a, const TDrawing& b) {
    return a.records.size() == b.records.size() &&
           std::equal(a.records.begin(), a.records.end(), b.records.begin(), SameRecord);
  };
  page_.Curves = false;
  EXPECT_TRUE(same(Draw(*m, true), Draw(*m, false))) << "without curves";
  page_.Curves = true;
  EXPECT_TRUE(same(Draw(*m, true, {9, 12}), Draw(*m, false, {9, 12}))) << "a page too small";
}

}  // namespace
