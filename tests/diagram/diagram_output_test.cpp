/*
 * Loads a low-pass circuit, calculates it and puts its diagram page out as SVG, PDF, PNG, EMF and
 * clipboard data, then checks texts, pixels and header bytes of what was written. One model and
 * one page, filled in SetUp, are shared by Export and the tests; Export sets the page's Kind, and
 * that setting stays. The parameterised tests run on the plain circuit and on one with a family of
 * curves. PDF and EMF files are read back through pdfinfo, pdftotext and emf2svg-conv, so these
 * tools must be on the path. The tests at the end check page sizes alone.
 */
#include "diagram/diagram_output.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"
#include "diagram/curve_colors.h"
#include "diagram/diagram_clipboard.h"
#include "diagram/diagram_layout.h"
#include "diagram/page_setup.h"
#include "plot/qt_colors.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Turns an error reported during the calculation into a test failure. ADD_FAILURE does not stop
// the test, so the checks after it still run and show their own results.
class TFailingSink : public TMessageSink {
 public:
  void ShowError(const std::string&, const std::string& text) override {
    ADD_FAILURE() << "calculation failed: " << text;
  }
};

// A4 portrait printable area without printer, and a printer's typical 20.3 × 28.7 cm.
constexpr TFPoint kPage{21.0, 29.48};

class DiagramOutputTest : public ::testing::Test {
 protected:
  // Loading comes before Calculate, which works on the loaded model. The variable counts as set
  // whatever its value, even an empty one. The date is fixed because the footer prints it; SchName
  // gets the full path, of which the footer shows only the file name.
  void SetUp() override {
    if (std::getenv("TARVOLIN_KEEP_EXPORTS") != nullptr) folder_.Keep();
    const std::string fixture = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
    ASSERT_EQ(LoadCircuit(fixture, model_), TLoadResult::Loaded);
    TFailingSink sink;
    Calculate(model_, sink);
    page_.SchName = fixture;
    page_.Description = model_.Description;
    page_.Date = "15.12.2026";
  }
  // The capacitor stepped through three values: a family of four curves.
  void MakeVariable() {
    // The stepped values sit at indices 1 to 3, not from 0. Only NewVarCount is set here, while
    // FamilyColors reads VarCount, so the model must be calculated again before the family can be
    // counted or drawn.
    model_.VarNdx = 2;
    model_.NewVarCount = 3;
    model_.VarValues[1] = 22e-9;
    model_.VarValues[2] = 47e-9;
    model_.VarValues[3] = 220e-9;
    TFailingSink sink;
    ASSERT_TRUE(Calculate(model_, sink));
  }

  // Takes the format from the name's extension, as a user's choice of file would. The checks here
  // do not abort, so a path comes back even when the export failed, and the test then fails again
  // on the contents. Without a kind the page goes back to the Bode diagram.
  fs::path Export(const std::string& name, TDiagramKind kind = TDiagramKind::dkBode) {
    page_.Kind = kind;
    const fs::path file = dir_ / name;
    TExportFormat format{};
    EXPECT_TRUE(ExportFormatOf(file.string(), format));
    EXPECT_TRUE(ExportDiagram(file.string(), format, kPage, model_, page_));
    return file;
  }

  // Members are built in this order and destroyed in reverse: the decimal comma is in force before
  // anything else is built, and folder_ must stand before dir_, which is initialised from it.
  TSeparatorGuard comma_{','};
  TTempFolder folder_{"export"};
  const fs::path dir_ = folder_.Path();
  TCircuitModel model_;
  TDiagramPage page_;
};

// The low-pass example as it is, and with its capacitor stepped through three values.
class DiagramExportTest : public DiagramOutputTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base must run first: MakeVariable changes and recalculates the model that it loads.
  void SetUp() override {
    DiagramOutputTest::SetUp();
    if (GetParam()) MakeVariable();
  }
  bool Variable() const { return GetParam(); }
  // The colours of the curves of the other values: a graded family.
  std::vector<TColor> FamilyColors() const {
    std::vector<TColor> colors;
    // Value 1 is the circuit's own curve and is left out. With VarCount 3 the loop takes values 2,
    // 3 and 4 of output 1; with VarCount 0 it does not run and the list is empty.
    for (int v = 2; v <= model_.VarCount + 1; ++v) colors.push_back(CurveColor(model_, v, 1));
    return colors;
  }
};

// "#ff8040" of a colour 0x00BBGGRR, in capitals or not.
std::string Hex(TColor color, bool capitals) {
  // Room for the number sign, six digits and the closing null. Red is the lowest byte, so 0x4080FF
  // is split into FF, 80 and 40 and gives "#ff8040".
  char text[8];
  std::snprintf(text, sizeof text, capitals ? "#%02X%02X%02X" : "#%02x%02x%02x", color & 0xFF,
                (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

// Each parameterised test runs twice, as LowPass with false and as Variable with true.
INSTANTIATE_TEST_SUITE_P(Circuits, DiagramExportTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Variable" : "LowPass"; });

TEST_P(DiagramExportTest, SvgHoldsTextsAndCurves) {
  const std::string svg = ReadBytes(Export("tiefpass.svg"));
  for (const char* text : {"Tiefpass", "Amplitude", "Phase", "f/Hz", "Tarvolin (Vers. 4.0)",
                           "tiefpass.nwd (15.12.2026)", "1,0k"}) {
    // The angle brackets make the text match as the whole content of an element, so a longer text
    // that merely contains it does not count.
    EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
  }
  EXPECT_NE(svg.find("stroke=\"#ff0000\""), std::string::npos) << "the red curve";
  // Without this count the loop below would pass unnoticed if the family were empty in the
  // Variable run.
  EXPECT_EQ(FamilyColors().size(), Variable() ? 3u : 0u);
  for (const TColor color : FamilyColors()) {
    EXPECT_NE(svg.find("stroke=\"" + Hex(color, false) + "\""), std::string::npos)
        << "the curve of another value in " << Hex(color, false);
  }
}

// Word boxes of pdftotext in points, from the page's top-left corner.
struct TWordBox {
  // A left edge of -1 means that the word was not found; page positions read from the tool are not
  // negative.
  double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};

// Returns the first occurrence only. The word goes into the pattern as it is, so a character with
// a meaning in regular expressions would have to be escaped by the caller.
TWordBox FindWord(const std::string& html, const std::string& word) {
  const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
                      word + "</word>");
  std::smatch m;
  if (!std::regex_search(html, m, re)) return {};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

TEST_P(DiagramExportTest, PdfPlacesTheTitlesWhereThePageSaysAtTrueSize) {
  const fs::path pdf = Export("tiefpass.pdf");
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(info, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")));
  // 19.0 × 27.48 cm; the PDF page size is kept in whole points.
  EXPECT_NEAR(std::stod(size[1]), 538.58, 1);
  // The margins of 1 cm on each side are cut off: 21.0 − 2 = 19.0 cm wide and 29.48 − 2 = 27.48 cm
  // high. In points the width is 19.0 × 72 / 2.54 = 538.58.
  EXPECT_NEAR(std::stod(size[2]), 779.24, 1);
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf.string() + "' -");
  constexpr double kPtPerCm = 72 / 2.54;
  // Titles stand 0.2 cm right of the field's left edge, their baselines 0.4 cm above a panel.
  const TWordBox amplitude = FindWord(html, "Amplitude");
  // Expected left edge of both titles: 0.2 cm × 72 / 2.54 = 5.67 points.
  const TWordBox phase = FindWord(html, "Phase");
  EXPECT_NEAR(amplitude.xMin, 0.2 * kPtPerCm, 2);
  EXPECT_NEAR(phase.xMin, 0.2 * kPtPerCm, 2);
  const TBodeLayout l = BodeLayout({1, kPage.Y - 1, kPage.X - 1, 1});
  // The layout measures upwards from the bottom of the page, pdftotext downwards from the top of
  // the field. Subtracting from the field's top, 28.48 cm, turns one into the other. The box's
  // lower edge is only near the baseline, hence the wider tolerance.
  const double fieldTop = kPage.Y - 1;
  EXPECT_NEAR(amplitude.yMax, (fieldTop - (l.Amplitude.y0 + l.Amplitude.h + 0.4)) * kPtPerCm, 4);
  EXPECT_NEAR(phase.yMax, (fieldTop - (l.Phase.y0 + l.Phase.h + 0.4)) * kPtPerCm, 4);
  EXPECT_GT(FindWord(html, "Tiefpass").xMin, -1);
}

TEST_P(DiagramExportTest, PngIsAtTenthMillimetrePixelsWithCurvesInTheirPanels) {
  const QImage image(QString::fromStdString(Export("bode.png").string()));
  ASSERT_EQ(image.size(), QSize(1900, 2748));
  // Red (the circuit's own curve) and each colour of the family of the other values inside
  // each panel.
  const TBodeLayout l = BodeLayout({1, kPage.Y - 1, kPage.X - 1, 1});
  // Empty in the LowPass run, where only the red curve is counted.
  const std::vector<TColor> family = FamilyColors();
  for (const TPanelFrame& panel : {l.Amplitude, l.Phase}) {
    int red = 0;
    std::vector<int> values(family.size());
    // Row 0 is the field's top at 28.48 cm and a pixel is 0.1 mm, so centimetres below that edge
    // times 100 give the row. Columns 120 to 1875 are the panel's sides at 2.20 and 19.75 cm, less
    // the margin of 1 cm.
    const int top = static_cast<int>((kPage.Y - 1 - (panel.y0 + panel.h)) * 100);
    const int bottom = static_cast<int>((kPage.Y - 1 - panel.y0) * 100);
    for (int y = top; y < bottom; ++y) {
      for (int x = 120; x < 1875; ++x) {
        const QRgb c = image.pixel(x, y);
        red += c == qRgb(255, 0, 0);
        for (std::size_t i = 0; i < family.size(); ++i) {
          // Only exact matches count, so a pixel blended with its surroundings is not taken for a
          // curve. Curves may cover one another, which is why the family needs fewer pixels than
          // the red curve on top.
          values[i] += c == ToQColor(family[i]).rgb();
        }
      }
    }
    EXPECT_GT(red, 1000) << "panel at " << panel.y0;
    for (std::size_t i = 0; i < family.size(); ++i) {
      EXPECT_GT(values[i], 100) << "panel at " << panel.y0 << ", value " << i + 1;
    }
  }
}

TEST_P(DiagramExportTest, EmfOpensInAnIndependentReader) {
  for (const auto kind : {TDiagramKind::dkBode, TDiagramKind::dkLocus}) {
    const fs::path emf = Export(kind == TDiagramKind::dkBode ? "bode.emf" : "locus.emf", kind);
    // The path is copied because replace_extension changes its object. The converted drawing lands
    // beside the metafile, in the same temporary folder.
    const fs::path svg = fs::path(emf).replace_extension(".svg");
    // What the converter prints is dropped; success is judged by the texts and colours in the SVG
    // it writes, with its colours in capitals.
    CommandOutput("emf2svg-conv -i '" + emf.string() + "' -o '" + svg.string() + "' 2>&1");
    const std::string text = ReadBytes(svg);
    for (const char* word : kind == TDiagramKind::dkBode
                                ? std::vector<const char*>{"Amplitude", "Phase", "Tiefpass"}
                                : std::vector<const char*>{"Imaginärteil", "Realteil"}) {
      EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    EXPECT_NE(text.find("stroke=\"#FF0000\""), std::string::npos) << "the red curve";
    for (const TColor color : FamilyColors()) {
      EXPECT_NE(text.find("stroke=\"" + Hex(color, true) + "\""), std::string::npos)
          << "the curve of another value in " << Hex(color, true);
    }
  }
}

TEST_F(DiagramOutputTest, MetafileFrameIsThePlotFieldAtTrueSize) {
  TPlot screen;
  SetupPlotField(screen, {20.3, 28.7});
  const std::vector<uint8_t> emf = DrawDiagramToMetafile(screen, model_, page_);
  // The frame is four 32-bit numbers from byte 24 on, so 40 bytes must be there before they are
  // copied. For a page of 20.3 × 28.7 cm less the margins it is 18.3 × 26.7 cm.
  ASSERT_GE(emf.size(), 40u);
  int32_t frame[4];
  std::memcpy(frame, emf.data() + 24, sizeof frame);
  EXPECT_EQ(frame[0], 0);
  EXPECT_EQ(frame[1], 0);
  EXPECT_EQ(frame[2], 18300) << "18.3 cm in 0.01 mm";
  EXPECT_EQ(frame[3], 26700);
}

TEST_F(DiagramOutputTest, ClipboardHoldsTheMetafileAndTheSamePageAsSvgAndPng) {
  TPlot screen;
  SetupPlotField(screen, kPage);
  const std::unique_ptr<QMimeData> data = DiagramMimeData(screen, model_, page_);
  // The comparison includes the order of the formats, not just their presence.
  EXPECT_EQ(data->formats(), QStringList({"image/x-emf", "image/svg+xml", "image/png"}));

  const QByteArray emf = data->data("image/x-emf");
  const std::string file = ReadBytes(Export("seite.emf"));
  EXPECT_EQ(emf.toStdString(), file) << "the bytes of the metafile file";
  const QImage png = QImage::fromData(data->data("image/png"), "PNG");
  // Size of the field in tenths of a millimetre, which the SVG's view box below repeats, so both
  // pictures cover the same area.
  EXPECT_EQ(png.size(), QSize(1900, 2748));
  QSvgRenderer svg(data->data("image/svg+xml"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 1900, 2748));
}

TEST_F(DiagramOutputTest, PageWithoutCurvesKeepsTextsAndAxes) {
  page_.Curves = false;
  const fs::path png = Export("leer.png");
  const QImage image(QString::fromStdString(png.string()));
  int red = 0, black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      red += image.pixel(x, y) == qRgb(255, 0, 0);
      black += image.pixel(x, y) == qRgb(0, 0, 0);
    }
  }
  EXPECT_EQ(red, 0);
  // An image that failed to load has no pixels and would pass the check for red; the black count
  // catches that.
  EXPECT_GT(black, 10000) << "frames, grids and texts";
  const std::string svg = ReadBytes(Export("leer.svg"));
  EXPECT_NE(svg.find(">Amplitude<"), std::string::npos);
}

TEST_F(DiagramOutputTest, UnwritableTargetFailsAndUnknownExtensionsAreRefused) {
  // The folder "missing" is never created, so the file cannot be opened.
  EXPECT_FALSE(ExportDiagram((dir_ / "missing" / "x.png").string(), TExportFormat::efPng, kPage,
                             model_, page_));
  TExportFormat format{};
  EXPECT_FALSE(ExportFormatOf("bild.jpg", format));
  // A bare "png" has no dot and so no extension; capitals in an extension make no difference.
  EXPECT_FALSE(ExportFormatOf("png", format));
  EXPECT_TRUE(ExportFormatOf("/a/B.SVG", format));
  EXPECT_EQ(format, TExportFormat::efSvg);
}

TEST(PageSetup, PrinterPageIsTakenPortrait) {
  TPlot plot;
  const TFPoint none = GetPrinterPageSize(plot, std::nullopt);
  EXPECT_DOUBLE_EQ(none.X, 21.0);
  EXPECT_DOUBLE_EQ(none.Y, 29.48);
  // The sides are given in millimetres and the shorter one becomes the width: 287 × 203 gives 20.3
  // × 28.7 cm. Without a printer the default page is returned.
  const TFPoint landscape = GetPrinterPageSize(plot, TPrinterPage{287, 203});
  EXPECT_DOUBLE_EQ(landscape.X, 20.3);
  EXPECT_DOUBLE_EQ(landscape.Y, 28.7);
}

// Landscape chosen in the printer's set-up lays the page on its side.
TEST(PageSetup, OrientedPageFollowsThePrintersOrientation) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  printer.setPageOrientation(QPageLayout::Portrait);
  // A4 is 210 × 297 mm; less 5 mm on each side, 200 × 287 mm remain. Unlike GetPrinterPageSize,
  // this function keeps landscape, so the two sides change places below.
  const TFPoint portrait = OrientedPageSize(printer);
  EXPECT_NEAR(portrait.X, 20.0, 0.05);
  EXPECT_NEAR(portrait.Y, 28.7, 0.05);
  printer.setPageOrientation(QPageLayout::Landscape);
  const TFPoint landscape = OrientedPageSize(printer);
  EXPECT_NEAR(landscape.X, 28.7, 0.05);
  EXPECT_NEAR(landscape.Y, 20.0, 0.05);
}

}  // namespace
