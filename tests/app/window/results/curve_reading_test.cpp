// Reading the curves in the window: the cursor and its status text, the window of characteristic
// values, and the legend with its setting.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <cmath>
#include <complex>
#include <numbers>

#include "app/window/document/circuit_document.h"
#include "app/window/results/characteristics_window.h"
#include "app/window/view/screen_mapping.h"
#include "core/engine/results.h"
#include "core/model/number_utils.h"
#include "diagram/diagram_layout.h"
#include "diagram/page_setup.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/files.h"

namespace {

// The low-pass of the fixture: 1 kΩ and 100 nF.
const double kCorner = 1 / (2 * std::numbers::pi * 1e3 * 100e-9);
std::complex<double> LowPass(double f, double c = 100e-9) {
  return 1.0 / std::complex<double>(1, 2 * std::numbers::pi * f * 1e3 * c);
}

// The fixture with its capacitor stepped through 10 nF and 1 µF.
std::string SteppedLowPass() {
  std::string text = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
  const std::string from = "[MultiVal]\r\nIndex=0\r\nCount=0";
  const size_t at = text.find(from);
  if (at == std::string::npos) return text;
  return text.replace(at, from.size(),
                      "[MultiVal]\r\nIndex=2\r\nCount=2\r\nValue01=10E-9\r\nValue02=1E-6");
}

class CurveReadingTest : public TWindowFixture {
 protected:
  TMainForm& StartLowPass(const std::string& text = "") {
    if (text.empty()) {
      CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    } else {
      WriteText(Documents() / "tiefpass.nwd", text);
    }
    TMainForm& form = Start("tiefpass");
    EXPECT_TRUE(form.Calculated());
    return form;
  }
  QWidget* Area() { return Child<QWidget>("GrafikFeld"); }
  TFRect Field() {
    TPlot plot;
    SetupPlotField(plot, Form().PrSize());
    return plot.PlotField;
  }
  // The pixel of a point of the amplitude panel: frequency and gain as the panel's scales place
  // them (logarithmic frequency, decibels).
  QPoint AmplitudePixel(double f, double magnitude) {
    const TScale& scale = (Form().Results() ? *Form().Results() : Form().Circuit()).ScAmpl;
    return PanelPixel(BodeLayout(Field()).Amplitude, f, ToDecibel(magnitude), scale);
  }
  // The same in the lower panel showing the group delay.
  QPoint DelayPixel(double f, double delay) {
    return PanelPixel(BodeLayout(Field()).Phase, f, delay, Form().Results()->ScDelay);
  }
  // A point of a Bode panel: logarithmic frequency across, the value on its linear scale up.
  QPoint PanelPixel(const TPanelFrame& p, double f, double value, const TScale& scale) {
    // The page as drawn: the results' ranges, or without results the circuit's own.
    const TCircuitState& m = Form().Results() ? *Form().Results() : Form().Circuit();
    const double x = p.xl + std::log(f / m.ScFreq.SBeg) / std::log(m.ScFreq.SEnd / m.ScFreq.SBeg) *
                                (p.xr - p.xl);
    const double y = p.y0 + (value - scale.SBeg) / (scale.SEnd - scale.SBeg) * p.h;
    return TScreenMapping(Field(), Area()->size()).ToPixel({x, y}).toPoint();
  }
  QString MoveTo(QPoint pixel) {
    QTest::mouseMove(Area(), pixel);
    return Form().CursorText();
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Area(), &leave);
  }
};

// The numbers of a Bode text: frequency, gain in dB and phase in degrees.
struct TBodeReading {
  double f = 0, db = 0, phase = 0;
};
bool ReadBodeText(const QString& text, TBodeReading& r) {
  static const QRegularExpression form(
      "^Ausg\\. 1(?:, C1 = \\S+)?: f = (\\S+) Hz  \\|H\\| = (\\S+) dB  \u03C6 = (\\S+)\u00B0$");
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  const auto number = [&](int i, double& x) {
    return StrToValue(m.captured(i).replace(QChar(0x2212), '-').toStdString(), x);
  };
  return number(1, r.f) && number(2, r.db) && number(3, r.phase);
}

TEST_F(CurveReadingTest, CursorShowsTheExactValueAtTheMouseFrequency) {
  StartLowPass();
  for (const double f : {100.0, kCorner, 20e3}) {
    // A few pixels beside the curve: the cursor snaps onto it.
    const QPoint pixel = AmplitudePixel(f, std::abs(LowPass(f))) + QPoint(0, 4);
    const QString text = MoveTo(pixel);
    TBodeReading r;
    ASSERT_TRUE(ReadBodeText(text, r)) << text.toStdString();
    // The text's four digits: the frequency within a pixel or two of the aim (four decades on
    // some 400 pixels), the values at it.
    EXPECT_NEAR(r.f / f, 1, 0.05) << text.toStdString();
    EXPECT_NEAR(r.db, ToDecibel(std::abs(LowPass(r.f))), 2e-3) << text.toStdString();
    EXPECT_NEAR(r.phase, std::arg(LowPass(r.f)) * 180 / std::numbers::pi, 0.02)
        << text.toStdString();
  }
  Leave();
  EXPECT_EQ(Form().CursorText(), "");
}

TEST_F(CurveReadingTest, CursorSnapsToTheNearestCurveOfTheFamily) {
  StartLowPass(SteppedLowPass());
  const struct {
    double c;
    const char* name;
  } curves[] = {{10e-9, "C1 = 10,00n"}, {100e-9, "C1 = 0,1000\u00B5"}, {1e-6, "C1 = 1,000\u00B5"}};
  for (const auto& curve : curves) {
    const QString text =
        MoveTo(AmplitudePixel(10e3, std::abs(LowPass(10e3, curve.c))) + QPoint(0, -3));
    EXPECT_TRUE(text.startsWith(QString("Ausg. 1, ") + curve.name + ":")) << text.toStdString();
    TBodeReading r;
    ASSERT_TRUE(ReadBodeText(text, r)) << text.toStdString();
    EXPECT_NEAR(r.db, ToDecibel(std::abs(LowPass(r.f, curve.c))), 2e-3) << text.toStdString();
  }
}

TEST_F(CurveReadingTest, CursorComputesTheCircuitAsCalculatedNotAsEditedSince) {
  TMainForm& form = StartLowPass();
  const QPoint pixel = AmplitudePixel(5e3, std::abs(LowPass(5e3)));
  const QString before = MoveTo(pixel);
  form.Document().TakeOver(  // edited, not yet shown
      [](TCircuitState& circuit) { circuit.Parts[1].Value = 10e3; });
  MoveTo(pixel + QPoint(0, 1));
  EXPECT_EQ(MoveTo(pixel), before);
}

TEST_F(CurveReadingTest, CursorFindsNothingOutsideThePanelsOrWithoutCurves) {
  TMainForm& form = StartLowPass();
  const TFRect field = Field();
  const TScreenMapping map(field, Area()->size());
  // The header line above the panels.
  EXPECT_EQ(MoveTo(map.ToPixel({(field.Left + field.Right) / 2, field.Top - 0.2}).toPoint()), "");
  form.ItemNewClick();  // a new circuit has no curves
  EXPECT_EQ(MoveTo(AmplitudePixel(1e3, std::abs(LowPass(1e3)))), "");
}

TEST_F(CurveReadingTest, LocusCursorShowsTheExactPointNearestToTheMouse) {
  StartLowPass();
  Child<QTabWidget>("pcDiagram")->setCurrentWidget(Child<QWidget>("tsOk"));
  const TCircuitModel& m = *Form().Results();
  const TPanelFrame p = LocusLayout(Field(), m.ScReal, m.ScImag).Panel;
  const std::complex<double> h = LowPass(kCorner);  // 0,5 − 0,5j
  const double x = p.xl + (h.real() - m.ScReal.SBeg) / (m.ScReal.SEnd - m.ScReal.SBeg) * (p.xr - p.xl);
  const double y = p.y0 + (h.imag() - m.ScImag.SBeg) / (m.ScImag.SEnd - m.ScImag.SBeg) * p.h;
  const QString text = MoveTo(TScreenMapping(Field(), Area()->size()).ToPixel({x, y}).toPoint());
  static const QRegularExpression form("^Ausg\\. 1: f = (\\S+) Hz  Re = (\\S+)  Im = (\\S+)$");
  const QRegularExpressionMatch match = form.match(text);
  ASSERT_TRUE(match.hasMatch()) << text.toStdString();
  double f = 0, re = 0, im = 0;
  ASSERT_TRUE(StrToValue(match.captured(1).toStdString(), f));
  ASSERT_TRUE(StrToValue(match.captured(2).replace(QChar(0x2212), '-').toStdString(), re));
  ASSERT_TRUE(StrToValue(match.captured(3).replace(QChar(0x2212), '-').toStdString(), im));
  EXPECT_NEAR(f / kCorner, 1, 0.05) << text.toStdString();
  EXPECT_NEAR(re, LowPass(f).real(), 1e-3) << text.toStdString();
  EXPECT_NEAR(im, LowPass(f).imag(), 1e-3) << text.toStdString();
}

TEST_F(CurveReadingTest, ValuesWindowShowsAndCopiesTheCharacteristicValues) {
  TMainForm& form = StartLowPass();
  Activate();
  QTest::keyClick(&form, Qt::Key_F6);
  TCharacteristicsWindow* window = form.ValuesWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  const auto* grid = window->findChild<QTableWidget*>();
  ASSERT_EQ(grid->rowCount(), 1);
  const auto column = [&](const QString& name) {
    for (int c = 0; c < grid->columnCount(); ++c) {
      if (grid->horizontalHeaderItem(c)->text().startsWith(name)) return c;
    }
    return -1;
  };
  // Half the power of the largest gain, which the sweep has at its lowest frequency, 10 Hz.
  const double fMin = 10, high = kCorner * std::sqrt(1 + 2 * (fMin / kCorner) * (fMin / kCorner));
  EXPECT_EQ(grid->item(0, column("Knoten"))->text(), "2");
  EXPECT_EQ(grid->item(0, column("f \u22123 dB oben"))->text(), "1,59161k");
  EXPECT_EQ(grid->item(0, column("f \u22123 dB unten"))->text(), "\u2013");
  window->CopyTable();
  const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_GE(lines.size(), 2);
  const QStringList header = lines[0].split('\t'), row = lines[1].split('\t');
  const int highColumn = header.indexOf("f \u22123 dB oben [Hz]");
  ASSERT_GE(highColumn, 0) << lines[0].toStdString();
  EXPECT_NEAR(QString(row[highColumn]).replace(',', '.').toDouble() / high, 1, 1e-12);
  EXPECT_EQ(row[header.indexOf("f \u22123 dB unten [Hz]")], "");

  // A new circuit takes the values away; the circuit loaded again brings them back into the
  // open window.
  form.ItemNewClick();
  EXPECT_EQ(grid->rowCount(), 0);
  form.FileListClick(QString::fromStdString((Documents() / "tiefpass.nwd").string()));
  EXPECT_EQ(grid->rowCount(), 1);
}

// "Gruppenlaufzeit" puts the delay into the lower panel at once, drawn as the page of that kind;
// the cursor there reads it exactly at the mouse's frequency: RC/(1 + (ωRC)²) for the low-pass.
TEST_F(CurveReadingTest, GroupDelayPanelShowsAndReadsTheExactDelay) {
  TMainForm& form = StartLowPass();
  const auto delay = [](double f) {
    const double rc = 1e3 * 100e-9, w = 2 * std::numbers::pi * f;
    return rc / (1 + w * rc * w * rc);
  };
  Child<QCheckBox>("cbGroupDelay")->click();
  EXPECT_TRUE(form.Circuit().GroupDelay);
  EXPECT_EQ(AreaPicture(form), ExpectedPicture(form, TDiagramKind::dkBodeDelay));
  EXPECT_NE(AreaPicture(form), ExpectedPicture(form, TDiagramKind::dkBode));
  static const QRegularExpression text(
      "^Ausg\\. 1: f = (\\S+) Hz  \\|H\\| = \\S+ dB  \u03C4 = (\\S+) s$");
  for (const double f : {100.0, kCorner, 5e3}) {
    const QString shown = MoveTo(DelayPixel(f, delay(f)) + QPoint(0, 3));
    const QRegularExpressionMatch match = text.match(shown);
    ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
    double at = 0, tau = 0;
    ASSERT_TRUE(StrToValue(match.captured(1).toStdString(), at));
    ASSERT_TRUE(StrToValue(match.captured(2).toStdString(), tau));
    EXPECT_NEAR(at / f, 1, 0.05) << shown.toStdString();
    EXPECT_NEAR(tau / delay(at), 1, 1e-3) << shown.toStdString();
  }
}

TEST_F(CurveReadingTest, LegendIsOffByDefaultAndKeptInTheSettings) {
  StartLowPass();
  QAction* legend = Form().findChild<QAction*>("ItemLegend");
  ASSERT_NE(legend, nullptr);
  EXPECT_TRUE(legend->isCheckable());
  EXPECT_FALSE(legend->isChecked());
  const QImage plain = AreaPicture(Form());
  legend->trigger();
  EXPECT_NE(AreaPicture(Form()), plain);
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Diagram", "Legend", ""), "1");
  StartLowPass();
  EXPECT_TRUE(Form().findChild<QAction*>("ItemLegend")->isChecked());
}

}  // namespace
