// The same logarithmic axis drawn into a PNG through QPainter and into an EMF read back by an
// independent reader (emf2svg-conv): both must show the same ticks and labels at the same
// places. Positions are compared in device units (0.1 mm) on the page.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "gui_application.h"
#include "plot/emf_surface.h"
#include "plot/painter_surface.h"
#include "plot/winplot.h"
#include "svg_fit.h"
#include "tests/emf/emf_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// An 18 × 4 cm plot field (page 20 × 6, 1 cm margins) with the axis at y = 3 cm. The PNG has
// one pixel per device unit, its top-left pixel at the field's top-left corner (100, 500).
constexpr int kFieldLeft = 100;
constexpr int kFieldTop = 500;
constexpr int kAxisY = 300;
constexpr double kLabelEm = 40;  // label height 0.4 cm
constexpr int kCoarseHalf = 17;  // tick half lengths in device units
constexpr int kFineHalf = 8;
constexpr int kSvgWidth = 2000;

const std::vector<std::string> kLabels = {"50", "100", "500", "1,0k", "5,0k", "10k", "50k"};

void DrawAxis(TPlot& plot) {
  plot.SetPlotField({20, 6}, {1, 1, 1, 1});
  plot.SetClipWindow(plot.WindField);
  plot.StartPlot(true, 15);
  plot.DefUserField(1, 1.5, 18.5, 1.5, 4.5);
  plot.DefUserScale(1, {TScaleType::stLog, TScaleType::stHor}, 10, 100000);
  plot.PlotColAxis(1, 3, plot.GetGrid(1), 10, {TAxisStyle::asPrefix, TAxisStyle::asBottom}, 0);
  plot.EndPlot();
}

struct Label {
  std::string text;  // empty where the output does not tell
  double left = 0;   // device units
  double right = 0;
  double baseline = 0;
};

// What one output shows: tick positions along the axis and the labels.
struct AxisPicture {
  std::vector<double> coarse;
  std::vector<double> all;  // coarse and fine ticks
  std::vector<Label> labels;
};

// Centres of the runs of dark pixels along a row of the image.
std::vector<double> DarkRuns(const QImage& image, int row) {
  std::vector<double> centres;
  int start = -1;
  for (int x = 0; x <= image.width(); ++x) {
    const bool dark = x < image.width() && qGray(image.pixel(x, row)) < 128;
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) {
      centres.push_back(kFieldLeft + (start + x - 1) / 2.0);
      start = -1;
    }
  }
  return centres;
}

// Ink of the labels below the axis: columns with dark pixels, grouped where the gaps are
// narrower than 1.5 mm. The baseline comes from the top of the ink and the label's height
// above its baseline in the font.
std::vector<Label> InkLabels(const QImage& image) {
  const int top = kFieldTop - (kAxisY - kCoarseHalf) + 2;
  const int bottom = top + 80;
  std::vector<Label> labels;
  int lastDark = -100;
  int inkTop = bottom;
  for (int x = 0; x < image.width(); ++x) {
    int columnTop = -1;
    for (int y = top; y < bottom && columnTop < 0; ++y) {
      if (qGray(image.pixel(x, y)) < 128) columnTop = y;
    }
    if (columnTop < 0) continue;
    if (x - lastDark > 15) {
      labels.push_back({"", kFieldLeft + x - 0.5, 0, 0});
      inkTop = bottom;
    }
    inkTop = std::min(inkTop, columnTop);
    labels.back().right = kFieldLeft + x + 0.5;
    labels.back().baseline = inkTop;  // a row for now
    lastDark = x;
  }
  return labels;
}

AxisPicture ReadPng(const QString& path) {
  const QImage image(path);
  AxisPicture picture;
  picture.coarse = DarkRuns(image, kFieldTop - (kAxisY + (kCoarseHalf + kFineHalf) / 2));
  picture.all = DarkRuns(image, kFieldTop - (kAxisY + kFineHalf / 2));
  picture.labels = InkLabels(image);
  // Baseline: the ink top plus the height of the ink above the baseline (Qt's tight bounds).
  QFont font("Arial");
  font.setPixelSize(1000);
  const QFontMetricsF metrics(font);
  for (size_t i = 0; i < picture.labels.size() && i < kLabels.size(); ++i) {
    const double above = -metrics.tightBoundingRect(QString::fromStdString(kLabels[i])).top();
    picture.labels[i].baseline = kFieldTop - picture.labels[i].baseline - above * kLabelEm / 1000;
  }
  return picture;
}

// The SVG's coordinates back in device units.
AxisPicture ReadSvg(const emftest::TSvg& svg, const TEmfWriter& writer, TPlot& plot) {
  const TSvgFit fit(writer, kSvgWidth);
  const auto x = [&](double sx) { return fit.LogicalX(sx); };
  const auto y = [&](double sy) { return fit.LogicalY(sy); };
  AxisPicture picture;
  for (const emftest::TSvgElement& path : svg.Elements("path")) {
    if (path.points.size() != 2 || std::abs(path.points[0].x - path.points[1].x) > 0.01) continue;
    const double length = std::abs(y(path.points[0].y) - y(path.points[1].y));
    if (std::abs(length - 2 * kCoarseHalf) < 1.5) picture.coarse.push_back(x(path.points[0].x));
    picture.all.push_back(x(path.points[0].x));
  }
  plot.SetTextHeight(kLabelEm / 100);
  for (const emftest::TSvgElement& text : svg.Elements("text")) {
    double sx = 0, sy = 0;
    if (!text.Number("x", sx) || !text.Number("y", sy)) continue;
    const double width = plot.GetTextWidth(text.content) * 100;
    picture.labels.push_back({text.content, x(sx), x(sx) + width, y(sy)});
  }
  return picture;
}

void ExpectSamePositions(const std::vector<double>& png, const std::vector<double>& svg,
                         const char* what) {
  ASSERT_EQ(png.size(), svg.size()) << what;
  for (size_t i = 0; i < png.size(); ++i) {
    EXPECT_NEAR(png[i], svg[i], 1.0) << what << " " << i;
  }
}

TEST(AxisOutputTest, PngAndEmfShowTheSameTicksAndLabels) {
  EnsureGuiApplication();
  const TTempFolder dir("axis");

  QImage image(1800, 400, QImage::Format_ARGB32);
  image.setDotsPerMeterX(10000);
  image.setDotsPerMeterY(10000);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TPainterSurface surface(painter);
    TPlot plot(&surface);
    DrawAxis(plot);
  }
  const QString png = QString::fromStdString((dir.Path() / "axis.png").string());
  ASSERT_TRUE(image.save(png));

  TEmfSurface emf;
  TPlot emfPlot(&emf);
  DrawAxis(emfPlot);
  emf.Writer().SetFrame({0, 0, 18000, 4000});
  const std::string emfPath = (dir.Path() / "axis.emf").string();
  ASSERT_TRUE(emf.Writer().SaveToFile(emfPath));
  const emftest::TSvg svg = emftest::ConvertWithEmf2Svg(emfPath, kSvgWidth);
  ASSERT_TRUE(svg.ok) << svg.error;

  const AxisPicture fromPng = ReadPng(png);
  const AxisPicture fromSvg = ReadSvg(svg, emf.Writer(), emfPlot);

  // The coarse ticks sit where the scale puts 50, 100, ..., 50000.
  ASSERT_EQ(fromSvg.coarse.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const double v = (i % 2 == 0 ? 5 : 1) * std::pow(10.0, 1 + (i + 1) / 2);
    EXPECT_NEAR(fromSvg.coarse[i], emfPlot.UserScale(1, v) * 100, 0.6) << "value " << v;
  }
  ExpectSamePositions(fromPng.coarse, fromSvg.coarse, "coarse tick");
  EXPECT_EQ(fromSvg.all.size(), 7u + 44u);
  ExpectSamePositions(fromPng.all, fromSvg.all, "tick");

  ASSERT_EQ(fromSvg.labels.size(), kLabels.size());
  ASSERT_EQ(fromPng.labels.size(), kLabels.size());
  for (size_t i = 0; i < kLabels.size(); ++i) {
    const Label& p = fromPng.labels[i];
    const Label& s = fromSvg.labels[i];
    EXPECT_EQ(s.text, kLabels[i]);
    // Ink and advance differ by the glyphs' side bearings, a few hundredths of the height.
    EXPECT_NEAR((p.left + p.right) / 2, (s.left + s.right) / 2, 2) << kLabels[i];
    EXPECT_NEAR(p.baseline, s.baseline, 1) << kLabels[i];
    // Centred under its tick.
    EXPECT_NEAR((s.left + s.right) / 2, fromSvg.coarse[i], 1) << kLabels[i];
  }
}

}  // namespace
