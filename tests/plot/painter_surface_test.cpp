#include "plot/painter_surface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <memory>

#include "gui_application.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"
#include "tests/support/temp_folder.h"

namespace {

// Liberation Sans, like Arial, advances every digit by 1139/2048 of the em height.
constexpr double kDigitAdvance = 1139.0 / 2048.0;

// A 6 × 4 cm image at 10 pixels per millimetre (one pixel per device unit), white, with a plot
// whose field (1 cm margins on an 8 × 6 page) fills it.
class PainterSurfaceTest : public ::testing::Test {
 protected:
  PainterSurfaceTest() : image_(600, 400, QImage::Format_ARGB32) {
    EnsureGuiApplication();
    image_.setDotsPerMeterX(10000);
    image_.setDotsPerMeterY(10000);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
    surface_ = std::make_unique<TPainterSurface>(*painter_);
    plot_ = std::make_unique<TPlot>(surface_.get());
    plot_->SetPlotField({8, 6}, {1, 1, 1, 1});
    plot_->SetClipWindow(plot_->WindField);
  }

  // Ends the painting; the image is complete afterwards.
  const QImage& Finish() {
    plot_.reset();
    surface_.reset();
    painter_->end();
    return image_;
  }

  // The pixel at a plot coordinate in cm.
  QColor At(const QImage& image, double x, double y) const {
    return image.pixelColor(static_cast<int>((x - 1) * 100), static_cast<int>((5 - y) * 100));
  }

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TPainterSurface> surface_;
  std::unique_ptr<TPlot> plot_;
};

TEST_F(PainterSurfaceTest, ArialIsMeasuredWithLiberationSans) {
  EXPECT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
  plot_->SetTextHeight(0.4);
  EXPECT_EQ(surface_->TextWidth("00000"), RoundHalfEven(5 * kDigitAdvance * 40));
  EXPECT_NEAR(plot_->GetTextWidth("10^3_"), 3 * kDigitAdvance * 0.4, 0.01);
}

TEST_F(PainterSurfaceTest, CellHeightIsConvertedToTheEmHeight) {
  plot_->StartPlot(true, 15);  // surface font: a cell of 50 units
  const int32_t cell = surface_->TextWidth("00000");
  plot_->SetTextHeight(0.5);  // an em of 50 units
  const int32_t em = surface_->TextWidth("00000");
  // Liberation Sans' cell is 2288/2048 of its em.
  EXPECT_NEAR(cell, em * 2048.0 / 2288.0, 1.0);
}

TEST_F(PainterSurfaceTest, StretchedScreenWindowKeepsTextProportions) {
  plot_->SetTextHeight(0.4);
  const int32_t metric = surface_->TextWidth("00000");
  // The field (600 × 400 units) on 300 × 400 pixels: x is squeezed to half.
  plot_->SetScreenWindowEx({300, 400}, {0, 0}, {1, 1});
  EXPECT_NEAR(surface_->TextWidth("00000"), 2 * metric, 1);
}

TEST_F(PainterSurfaceTest, LinesLandOnTheirPixelsInTheirPens) {
  plot_->StartPlot(true, 15);
  plot_->SetLineWidth(4);
  plot_->SetColor(4);
  plot_->CPlot(1.5, 2, 3, 0);
  plot_->CPlot(3.5, 2, 2, 0);
  plot_->SetColor(1);  // the red line above must be drawn before the pen turns blue
  plot_->CPlot(3.5, 4, 2, 0);
  const QImage& image = Finish();
  EXPECT_EQ(At(image, 2.5, 2), QColor(0xFF, 0, 0));
  EXPECT_EQ(At(image, 3.5, 3), QColor(0, 0, 0xCC));
  EXPECT_EQ(At(image, 2.5, 2.1), Qt::white);
  EXPECT_EQ(At(image, 3.6, 3), Qt::white);
}

TEST_F(PainterSurfaceTest, DashedPenLeavesGaps) {
  plot_->StartPlot(true, 15);
  plot_->SetLineWidth(4);
  plot_->SetLineStyle(3);
  plot_->CPlot(1.5, 3, 3, 0);
  plot_->CPlot(6.5, 3, 2, 0);
  const QImage& image = Finish();
  int white = 0;
  for (int x = 100; x < 500; ++x) white += image.pixelColor(x, 200) == Qt::white;
  EXPECT_GT(white, 50);
  EXPECT_LT(white, 250);
}

struct DashCase {
  const char* what;
  double page;        // width of the plot field in cm, stretched onto the 600 pixels
  uint16_t width;     // of the pen, 0.1 mm
};

class DashLengthTest : public PainterSurfaceTest, public ::testing::WithParamInterface<DashCase> {
 protected:
  // The lengths in pixels of the runs of ink and of the gaps along a line of the style across
  // the middle of the field, without the pieces at both ends.
  void Runs(uint16_t style, std::vector<int>& ink, std::vector<int>& gaps) {
    image_.fill(Qt::white);
    const double w = GetParam().page;
    plot_->SetPlotField({w + 2, w * 2 / 3 + 2}, {1, 1, 1, 1});
    plot_->SetScreenWindowEx({600, 400}, {0, 0}, {1, 1});
    plot_->SetLineWidth(GetParam().width);
    plot_->SetLineStyle(style);
    plot_->CPlot(1 + 0.1 * w, 1 + w / 3, 3, 0);
    plot_->CPlot(1 + 0.9 * w, 1 + w / 3, 2, 0);
    surface_->Flush();
    ink.clear();
    gaps.clear();
    int run = 0;
    bool inked = false;
    for (int x = 60; x < 540; ++x) {
      const bool now = image_.pixelColor(x, 200) != Qt::white;
      if (now != inked && run > 0) (inked ? ink : gaps).push_back(run);
      run = now == inked ? run + 1 : 1;
      inked = now;
    }
    if (!ink.empty()) ink.erase(ink.begin());
  }
};

// Regression: dashes of 4.8 mm with gaps of 1.6 mm lined up across the close curves of a family
// into hatched bands in which no curve could be followed. Dashes stay short with gaps shorter
// than the dashes, so that each curve reads as a line; gaps and dots stay visible on a coarse
// screen; a dot stays shorter than a dash.
TEST_P(DashLengthTest, RegressionLongDashesMadeFamiliesLookHatched) {
  const double mmPerPixel = GetParam().page * 10 / 600;
  std::vector<int> dashes, dashGaps, dots, dotGaps;
  Runs(3, dashes, dashGaps);
  Runs(1, dots, dotGaps);
  ASSERT_GE(dashes.size(), 5u);
  ASSERT_GE(dots.size(), 5u);
  for (const int d : dashes) EXPECT_LE(d * mmPerPixel, 1.5) << GetParam().what;
  for (const int g : dashGaps) {
    EXPECT_GE(g, 2) << GetParam().what;
    EXPECT_LT(g, dashes.front()) << GetParam().what;
  }
  for (const int d : dots) EXPECT_LT(d, dashes.front()) << GetParam().what;
  for (const int g : dotGaps) EXPECT_GE(g, 2) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Devices, DashLengthTest,
                         ::testing::Values(DashCase{"paper_0_1mm", 6, 1},
                                           DashCase{"paper_0_2mm", 6, 2},
                                           DashCase{"screen_0_1mm", 18, 1},
                                           DashCase{"screen_0_2mm", 18, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PainterSurfaceTest, OpaqueTextFillsItsCellWithTheBrushColour) {
  plot_->StartPlot(true, 15);
  plot_->SetTextHeight(0.5);
  plot_->SetBackColorRGB(0x00FFFF);  // yellow
  plot_->PlotColStr(1.5, 4, "--", false, 0, 0);
  plot_->SetTransparent(true);
  plot_->PlotColStr(1.5, 2, "--", false, 0, 0);
  const QImage& image = Finish();
  // Near the top of the cell, above the dashes: yellow only where the cell was opaque.
  EXPECT_EQ(At(image, 1.6, 3.95), QColor(0xFF, 0xFF, 0));
  EXPECT_EQ(At(image, 1.6, 1.95), Qt::white);
}

TEST_F(PainterSurfaceTest, TextCellHangsBelowItsPoint) {
  plot_->StartPlot(true, 15);
  plot_->SetTextHeight(1.0);
  plot_->PlotColStr(1.5, 4, "0", false, 0, 0);
  const QImage& image = Finish();
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    if (qGray(image.pixel(78, y)) < 128) {  // through the middle of the 0
      if (top < 0) top = y;
      bottom = y;
    }
  }
  // The cell top is at row 100; the baseline lies an ascent (0.905 em) below it, and a digit
  // of Liberation Sans is about 0.7 em high: with an em of 1 cm, rows 120 to 190.
  EXPECT_NEAR(top, 120, 3);
  EXPECT_NEAR(bottom, 190, 3);
}

// Turned by 90 degrees counter-clockwise, the text runs up from its point with the cell to the
// right of it (the cell's top edge is its left side now).
TEST_F(PainterSurfaceTest, TurnedTextRunsUpwards) {
  plot_->StartPlot(true, 15);
  plot_->SetTextHeight(0.5);
  plot_->SetTextDir(90);
  plot_->PlotColStr(3, 1.5, "0000", false, 0, 0);
  const QImage& image = Finish();
  const auto inkIn = [&](double x0, double y0, double x1, double y1) {
    int ink = 0;
    for (double x = x0; x < x1; x += 0.01) {
      for (double y = y0; y < y1; y += 0.01) ink += qGray(At(image, x, y).rgb()) < 128;
    }
    return ink;
  };
  EXPECT_GT(inkIn(3, 1.5, 3.6, 2.6), 500);
  EXPECT_EQ(inkIn(2, 1.5, 3, 2.6), 0);
  EXPECT_EQ(inkIn(3, 1.05, 3.6, 1.5), 0);
}

// Vector devices keep the exact pen width: 0.5 mm at 72 dots per inch is 1.42 points.
TEST(PainterSurfaceVectorTest, SvgAndPdfDrawTheSamePage) {
  EnsureGuiApplication();
  const TTempFolder dir("painter");
  const auto file = [&dir](const char* name) {
    return QString::fromStdString((dir.Path() / name).string());
  };
  QSvgGenerator svg;
  svg.setFileName(file("page.svg"));
  svg.setResolution(72);
  svg.setSize({170, 113});
  QPdfWriter pdf(file("page.pdf"));
  for (QPaintDevice* device :
       {static_cast<QPaintDevice*>(&svg), static_cast<QPaintDevice*>(&pdf)}) {
    QPainter painter(device);
    TPainterSurface surface(painter);
    TPlot plot(&surface);
    plot.SetPlotField({8, 6}, {1, 1, 1, 1});
    plot.SetClipWindow(plot.WindField);
    plot.StartPlot(true, 15);
    plot.SetLineWidth(5);
    plot.CPlot(1.5, 2, 3, 0);
    plot.CPlot(6.5, 2, 2, 0);
    plot.PlotColStr(2, 4, "f/Hz", true, 0, 0);
  }
  QFile svgFile(file("page.svg"));
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(svgFile.readAll());
  EXPECT_TRUE(text.contains("stroke-width=\"1.41")) << text.toStdString();
  EXPECT_TRUE(text.contains("f/Hz"));
  QFile pdfFile(file("page.pdf"));
  ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
}

}  // namespace
