// Zooming, panning and the markers through real mouse events on the diagram area.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>
#include <cmath>
#include <complex>
#include <numbers>

#include "app/window/document/circuit_document.h"
#include "app/window/panels/display_settings.h"
#include "app/window/view/screen_mapping.h"
#include "core/engine/results.h"
#include "core/model/number_utils.h"
#include "diagram/diagram_layout.h"
#include "diagram/page_setup.h"
#include "tests/app/window/window_fixture.h"

namespace {

// The expected transfer function, worked out apart from the engine: 1 / (1 + jωRC) with f in hertz
// and RC = 1e3 * 100e-9 = 1e-4 s. At 1 kHz ωRC is 0.628, which gives about -1.45 dB and -32.1°.
std::complex<double> RcLowPass(double f) {
  return 1.0 / std::complex<double>(1, 2 * std::numbers::pi * f * 1e3 * 100e-9);
}

// Each test opens the low-pass anew, finds its pixels from the page layout, sends events to the
// diagram area and compares two states: Circuit() holds the ranges as set, Results() those the
// curves were calculated with.
class ZoomMarkersTest : public TWindowFixture {
 protected:
  void SetUp() override {
    // The base goes first: it sets the environment, the program file and the German locale that
    // the window is then started with.
    TWindowFixture::SetUp();
    StartWithFixture("tiefpass.nwd");
  }
  QWidget* Area() { return Child<QWidget>("GrafikFeld"); }
  TFRect PlotField() {
    TPlot plot;
    SetupPlotField(plot, Form().PrSize());
    return plot.PlotField;
  }
  TBodeLayout Layout() { return BodeLayout(PlotField()); }
  // Page coordinates, whose y grows upwards, become a whole widget pixel. That rounding is why
  // checks that depend on the pointer's position need a tolerance.
  QPoint Pixel(TFPoint at) { return TScreenMapping(PlotField(), Area()->size()).ToPixel(at).toPoint(); }
  // A point of a panel at fractions of its width and height.
  QPoint InPanel(const TPanelFrame& p, double u, double v) {
    // v = 0 is the panel's lower edge. Fractions outside 0 to 1 are allowed and reach the labels
    // beside the panel.
    return Pixel({p.xl + u * (p.xr - p.xl), p.y0 + v * p.h});
  }
  // The pixel of the amplitude curve at f (logarithmic frequency, decibels), as shown now.
  QPoint OnAmplitudeCurve(double f) {
    // The scales come from the results, so the point is still on the curve after a zoom. Needs a
    // calculated circuit.
    const TCircuitModel& m = *Form().Results();
    const TPanelFrame p = Layout().Amplitude;
    // On 10 Hz to 100 kHz, 1 kHz gives log(100) / log(10000) = 0.5, the middle of the panel.
    const double u = std::log(f / m.ScFreq.SBeg) / std::log(m.ScFreq.SEnd / m.ScFreq.SBeg);
    const double v = (ToDecibel(std::abs(RcLowPass(f))) - m.ScAmpl.SBeg) / (m.ScAmpl.SEnd - m.ScAmpl.SBeg);
    return InPanel(p, u, v);
  }
  void Wheel(QPoint at, Qt::KeyboardModifiers modifiers, int notches = 1) {
    // Qt counts 120 units of angle for one notch, so several notches arrive as one event with a
    // larger delta. A positive delta zooms in.
    QWheelEvent wheel(at, Area()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area(), &wheel);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(Area(), Qt::LeftButton, modifiers, from);
    // Moves in quarters of the way; the last one lands exactly on the end point before the button
    // is released. QTest::mouseMove takes no modifiers, so they go with the press and the release
    // only.
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(Area(), from + (to - from) * i / 4);
    QTest::mouseRelease(Area(), Qt::LeftButton, modifiers, to);
  }
  // The keys as the user gives them, in the parts list.
  void Key(Qt::Key key) { QTest::keyClick(Child<QTreeWidget>("lvParts"), key, Qt::ControlModifier); }
  void Undo() { Key(Qt::Key_Z); }
  QString MarkerText() { return Child<QLabel>("MarkerText")->text(); }
  QUndoStack& History() { return Form().Document().History(); }
  // Returns a reference into the results. A test that compares with the range before a zoom has to
  // copy it first.
  const TScale& Shown(TScale TCircuitState::*scale) { return (*Form().Results()).*scale; }
};

// Decades of a logarithmic range, and where a value lies in them.
double DecadesOf(const TScale& s) { return std::log10(s.SEnd / s.SBeg); }
// 100 Hz on 10 Hz to 100 kHz lies one decade into four, so 0.25.
double LogFractionOf(const TScale& s, double f) { return std::log10(f / s.SBeg) / DecadesOf(s); }

TEST_F(ZoomMarkersTest, WheelNotchOverFrequencyAxisHalvesTheRangeAroundThePointer) {
  // Below the amplitude panel, a quarter across: 100 Hz on 10 Hz to 100 kHz.
  const QPoint at = Pixel({Layout().Amplitude.xl + 0.25 * (Layout().Amplitude.xr - Layout().Amplitude.xl),
                           Layout().Amplitude.y0 - 0.4});
  Wheel(at, Qt::NoModifier);
  const TScale& f = Form().Circuit().ScFreq;
  // Four decades become two, and 100 Hz stays a quarter across: the new range runs from about
  // 10^1.5 = 31.6 Hz to 10^3.5 = 3.16 kHz.
  EXPECT_NEAR(DecadesOf(f), 2, 0.02);
  EXPECT_NEAR(LogFractionOf(f, 100), 0.25, 0.01);
  // The page shows it, calculated over the new range, and so do the settings.
  EXPECT_EQ(Shown(&TCircuitState::ScFreq).SBeg, f.SBeg);
  EXPECT_EQ(Shown(&TCircuitState::ScFreq).SEnd, f.SEnd);
  EXPECT_EQ(Field("edFrFrom")->text().toStdString(), ValueToStr(f.SBeg, 3));
  EXPECT_EQ(Field("edFrTo")->text().toStdString(), ValueToStr(f.SEnd, 3));
  EXPECT_EQ(History().undoText(), "Zoom");
  EXPECT_TRUE(Form().IsCircuitModified());

  Undo();
  // Compared exactly, unlike the zoomed range: undo has to bring back the old limits themselves,
  // and with them the unmodified state.
  EXPECT_EQ(Form().Circuit().ScFreq.SBeg, 10);
  EXPECT_EQ(Form().Circuit().ScFreq.SEnd, 100e3);
  EXPECT_EQ(Shown(&TCircuitState::ScFreq).SEnd, 100e3);
  EXPECT_EQ(Field("edFrTo")->text().toStdString(), ValueToStr(100e3, 3));
  EXPECT_FALSE(Form().IsCircuitModified());
}

// The file keeps the zoomed ranges, as it keeps typed ones.
TEST_F(ZoomMarkersTest, SavedCircuitKeepsTheZoomedRanges) {
  Wheel(InPanel(Layout().Amplitude, 0.5, 0.5), Qt::ControlModifier);
  const TScale a = Form().Circuit().ScAmpl;
  ASSERT_TRUE(Form().ItemSaveClick());
  const TIniFile file = ReadIni(Documents() / "tiefpass.nwd");
  // Zooming the amplitude switches its automatic range off; the file must say so along with the
  // two limits.
  EXPECT_EQ(file.ReadString("Amplitude", "AutoScale", "?"), "0");
  double from = 0, to = 0;
  ASSERT_TRUE(StrToValue(file.ReadString("Amplitude", "ScaleFrom", "?"), from));
  ASSERT_TRUE(StrToValue(file.ReadString("Amplitude", "ScaleTo", "?"), to));
  EXPECT_NEAR(from, a.SBeg, 1e-4 * std::fabs(a.SBeg));
  EXPECT_NEAR(to, a.SEnd, 1e-4 * std::fabs(a.SEnd));
}

TEST_F(ZoomMarkersTest, WheelZoomsTheAxisUnderThePointer) {
  struct {
    const char* where;
    bool lower;  // the phase panel
    double u, v;  // fractions of the panel; u < 0: left of it, over the value labels
    Qt::KeyboardModifiers modifiers;
    // The scale the case expects to change; the checks below use it to read the same member from
    // the circuit and from the results.
    TScale TCircuitState::*zoomed;
  } const cases[] = {
      {"frequency over the panel", false, 0.5, 0.5, Qt::NoModifier, &TCircuitState::ScFreq},
      {"amplitude with Ctrl", false, 0.5, 0.5, Qt::ControlModifier, &TCircuitState::ScAmpl},
      {"phase over its labels", true, -0.03, 0.5, Qt::NoModifier, &TCircuitState::ScPhase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const TCircuitState before = Form().Circuit();
    // Halving is measured from the range drawn before the wheel turns, hence a copy taken from the
    // results.
    const TScale drawn = Shown(c.zoomed);
    Wheel(InPanel(c.lower ? Layout().Phase : Layout().Amplitude, c.u, c.v), c.modifiers);
    const TScale& s = Form().Circuit().*c.zoomed;
    if (c.zoomed == &TCircuitState::ScFreq) {
      EXPECT_NEAR(DecadesOf(s), DecadesOf(drawn) / 2, 1e-9);
    } else {
      EXPECT_FALSE(s.Auto);
      // Half the drawn span, around the pointer in the panel's middle.
      EXPECT_NEAR(s.SEnd - s.SBeg, (drawn.SEnd - drawn.SBeg) / 2, 1e-9);
      // The span does not depend on where the pointer is, but the centre does: a pointer rounded
      // to a pixel may miss the middle slightly, so 1 % of the drawn span is allowed.
      EXPECT_NEAR((s.SBeg + s.SEnd) / 2, (drawn.SBeg + drawn.SEnd) / 2, 1e-2 * (drawn.SEnd - drawn.SBeg));
    }
    // Only that axis.
    TCircuitState others = Form().Circuit();
    // With the zoomed scale put back, the whole states must be equal, so a change to any other
    // compared setting fails here.
    others.*c.zoomed = before.*c.zoomed;
    EXPECT_TRUE(others == before);
    // The next case starts from the opened circuit again.
    Undo();
    EXPECT_TRUE(Form().Circuit() == before);
  }
}

TEST_F(ZoomMarkersTest, DragPansBothAxesAsOneStepAndSetsNoMarker) {
  const TPanelFrame p = Layout().Amplitude;
  const int steps = History().count();
  const TScale amplitude = Shown(&TCircuitState::ScAmpl);
  // A tenth of the width to the right and of the height up: the ranges move down by as much.
  Drag(InPanel(p, 0.5, 0.5), InPanel(p, 0.6, 0.6));
  const TScale& f = Form().Circuit().ScFreq;
  EXPECT_NEAR(DecadesOf(f), 4, 1e-9);
  // A tenth of four decades is 0.4, so the start moves from 10 Hz to 10^0.6, about 4 Hz, while the
  // width stays four decades.
  EXPECT_NEAR(std::log10(f.SBeg), 1 - 0.4, 0.02);
  const TScale& a = Form().Circuit().ScAmpl;
  EXPECT_FALSE(a.Auto);
  EXPECT_NEAR(a.SBeg, amplitude.SBeg - 0.1 * (amplitude.SEnd - amplitude.SBeg), 0.02 * (amplitude.SEnd - amplitude.SBeg));
  // The drag sends four moves and shifts two axes, yet one undo takes it all back.
  EXPECT_EQ(History().count(), steps + 1);
  EXPECT_EQ(History().undoText(), "Verschieben");
  EXPECT_TRUE(MarkerText().isEmpty());
  EXPECT_EQ(Shown(&TCircuitState::ScFreq).SBeg, f.SBeg);
}

TEST_F(ZoomMarkersTest, RubberBandZoomsIntoTheBox) {
  const TPanelFrame p = Layout().Amplitude;
  const TScale amplitude = Shown(&TCircuitState::ScAmpl);
  Drag(InPanel(p, 0.25, 0.2), InPanel(p, 0.5, 0.6), Qt::ShiftModifier);
  const TScale& f = Form().Circuit().ScFreq;
  // The box runs from 0.25 to 0.5 of the four decades above 10 Hz: 10^(1 + 1) = 100 Hz to 10^(1 +
  // 2) = 1 kHz.
  EXPECT_NEAR(std::log10(f.SBeg), 2, 0.02);
  EXPECT_NEAR(std::log10(f.SEnd), 3, 0.02);
  const double span = amplitude.SEnd - amplitude.SBeg;
  EXPECT_NEAR(Form().Circuit().ScAmpl.SBeg, amplitude.SBeg + 0.2 * span, 0.01 * span);
  EXPECT_NEAR(Form().Circuit().ScAmpl.SEnd, amplitude.SBeg + 0.6 * span, 0.01 * span);
  EXPECT_TRUE(MarkerText().isEmpty());
}

TEST_F(ZoomMarkersTest, DoubleClickReturnsToAutomaticRangesInOneStep) {
  const TPanelFrame p = Layout().Amplitude;
  Wheel(InPanel(p, 0.5, 0.5), Qt::ControlModifier);
  Wheel(InPanel(p, 0.3, 0.5), Qt::NoModifier, 2);
  // Without these two the later checks would pass even if the double click did nothing to the
  // amplitude.
  ASSERT_FALSE(Form().Circuit().ScAmpl.Auto);
  ASSERT_FALSE(Child<QCheckBox>("cbAmAuto")->isChecked());
  const int steps = History().count();

  QTest::mouseDClick(Area(), Qt::LeftButton, Qt::NoModifier, InPanel(p, 0.5, 0.5));
  EXPECT_TRUE(Form().Circuit().ScAmpl.Auto);
  EXPECT_TRUE(Child<QCheckBox>("cbAmAuto")->isChecked());
  EXPECT_EQ(Form().Circuit().ScFreq.SBeg, 10);
  EXPECT_EQ(Form().Circuit().ScFreq.SEnd, 100e3);
  EXPECT_EQ(Shown(&TCircuitState::ScFreq).SEnd, 100e3);
  // Two wheel steps led here, but the way back for both axes is a single new step.
  EXPECT_EQ(History().count(), steps + 1);
  EXPECT_EQ(History().undoText(), "Automatische Bereiche");
  // The clicks of the double click set no marker.
  EXPECT_TRUE(MarkerText().isEmpty());
}

// On the locus page the wheel zooms both axes around the pointer, with Ctrl the imaginary one.
TEST_F(ZoomMarkersTest, WheelOnTheLocusPageZoomsBothAxes) {
  Form().Settings()->setCurrentIndex(1);
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl" : "no key");
    const TScale re = Shown(&TCircuitState::ScReal), im = Shown(&TCircuitState::ScImag);
    // The locus panel's frame depends on both scales, so it is laid out anew from the ranges shown
    // in each pass.
    const TPanelFrame p = LocusLayout(PlotField(), re, im).Panel;
    Wheel(InPanel(p, 0.5, 0.5), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    const TCircuitState& c = Form().Circuit();
    EXPECT_FALSE(c.ScImag.Auto);
    EXPECT_NEAR(c.ScImag.SEnd - c.ScImag.SBeg, (im.SEnd - im.SBeg) / 2, 1e-9);
    // Without a key the real axis leaves its automatic range; with Ctrl it keeps it.
    EXPECT_EQ(c.ScReal.Auto, ctrl);
    if (!ctrl) {
      EXPECT_NEAR(c.ScReal.SEnd - c.ScReal.SBeg, (re.SEnd - re.SBeg) / 2, 1e-9);
    }
    EXPECT_EQ(Shown(&TCircuitState::ScImag).SEnd, c.ScImag.SEnd);
    // Needed for the second pass: a real axis still fixed by the first would fail the check for
    // Ctrl.
    Undo();
  }
}

bool MarkerNumber(QString text, double& x) {
  // The typographic minus U+2212 is turned into the ASCII one before the number is parsed. False
  // means the text is no number.
  return StrToValue(text.replace(QChar(0x2212), '-').toStdString(), x);
}

TEST_F(ZoomMarkersTest, TwoMarkersShowTheirValuesAndDifferencesOnStatusBarAndPage) {
  // A plain click sets marker A, here 3 pixels below the curve, so the pointer need not hit it
  // exactly; Shift sets marker B.
  QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, OnAmplitudeCurve(1e3) + QPoint(0, 3));
  QTest::mouseClick(Area(), Qt::LeftButton, Qt::ShiftModifier, OnAmplitudeCurve(10e3));
  const QString text = MarkerText();
  // Groups 1 to 3 are frequency, level and phase of A, 4 to 6 those of B, 7 to 9 the differences.
  // The single levels and phases only have to be there.
  static const QRegularExpression form(
      "A \u2013 Ausg\\. 1: f = (\\S+) Hz  \\|H\\| = (\\S+) dB  \u03C6 = (\\S+)\u00B0   "
      "B \u2013 Ausg\\. 1: f = (\\S+) Hz  \\|H\\| = (\\S+) dB  \u03C6 = (\\S+)\u00B0   "
      "B \u2212 A: \u0394f = (\\S+) Hz  B/A = (\\S+) dB  \u0394\u03C6 = (\\S+)\u00B0");
  const QRegularExpressionMatch m = form.match(text);
  ASSERT_TRUE(m.hasMatch()) << text.toStdString();
  double fa = 0, fb = 0, df = 0, ratio = 0, dphi = 0;
  ASSERT_TRUE(MarkerNumber(m.captured(1), fa) && MarkerNumber(m.captured(4), fb) && MarkerNumber(m.captured(7), df) &&
              MarkerNumber(m.captured(8), ratio) && MarkerNumber(m.captured(9), dphi));
  // A click can only hit whole pixels: on a panel 500 pixels wide one pixel of four decades is
  // 0.008 decade, about 2 % in frequency.
  EXPECT_NEAR(fa / 1e3, 1, 0.05);
  EXPECT_NEAR(fb / 10e3, 1, 0.05);
  EXPECT_NEAR(df / (fb - fa), 1, 1e-3);
  // Taken at the frequencies the markers report, not at 1 and 10 kHz, so the pixel rounding drops
  // out and the tolerances can be tight. At 1 and 10 kHz exactly the differences would be about
  // -14.6 dB and -48.8°.
  const std::complex<double> ha = RcLowPass(fa), hb = RcLowPass(fb);
  EXPECT_NEAR(ratio, ToDecibel(std::abs(hb) / std::abs(ha)), 2e-3);
  EXPECT_NEAR(dphi, (std::arg(hb) - std::arg(ha)) * 180 / std::numbers::pi, 0.02);

  // A marker stays on its frequency when the page zooms; the crosshair cursor still reads.
  Wheel(InPanel(Layout().Amplitude, 0.5, 0.5), Qt::NoModifier);
  EXPECT_EQ(MarkerText(), text);
  // The wheel has left about 100 Hz to 10 kHz, so 2 kHz is still in the panel, and its pixel is
  // worked out from the new range.
  QTest::mouseMove(Area(), OnAmplitudeCurve(2e3));
  EXPECT_FALSE(Form().CursorText().isEmpty());

  // The page carries the markers and their lines.
  Key(Qt::Key_C);
  const QString svg = QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data("image/svg+xml"));
  EXPECT_TRUE(svg.contains("B/A = ")) << svg.size();
  EXPECT_TRUE(svg.contains("Ausg. 1: f = ")) << svg.size();
}

}  // namespace
