// Live tuning in the window: the bar of F7 steps the selected part's value through a series,
// each step computed and drawn at once; "Übernehmen" makes it a step of the history, "Zurück",
// Esc and closing the bar leave the circuit as it was.
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

#include "app/window/panels/tuning_bar.h"
#include "core/model/number_utils.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/files.h"

namespace {

// The low-pass of the fixture (1 kΩ, 100 nF) with the given ranges of its Bode page automatic or
// fixed where the fixture has them (−50 … 10 dB, −90 … 80°).
std::string LowPassText(bool automatic) {
  std::string text = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
  if (automatic) return text;
  for (const char* section : {"[Amplitude]\r\nAutoScale=", "[Phase]\r\nAutoScale="}) {
    const size_t at = text.find(section);
    if (at != std::string::npos) text[at + std::string(section).size()] = '0';
  }
  return text;
}

class TuningTest : public TWindowFixture {
 protected:
  // The circuit shown and the tuning bar open on one of its parts.
  void StartTuning(const std::string& text, const char* part) {
    WriteText(Documents() / "kreis.nwd", text);
    TMainForm& form = Start("kreis");
    ASSERT_TRUE(form.Calculated());
    Activate();
    OpenTuning(part);
  }
  // F7 and the part selected in the list.
  void OpenTuning(const char* part) {
    TMainForm& form = Form();
    QTest::keyClick(&form, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Child<QDockWidget>("dkTuning")->isVisible(); }));
    bar_ = form.findChild<TTuningBar*>();
    ASSERT_NE(bar_, nullptr);
    spy_ = std::make_unique<QSignalSpy>(bar_, &TTuningBar::Tuned);
    QTreeWidgetItem* row = Row(part);
    ASSERT_NE(row, nullptr);
    Child<QTreeWidget>("lvParts")->setCurrentItem(row);
    ASSERT_EQ(Child<QLabel>("lblTunePart")->text(), part);
  }
  QTreeWidgetItem* Row(const char* part) {
    const auto rows = Child<QTreeWidget>("lvParts")->findItems(part, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.first();
  }
  // Turns the mouse wheel over a control of the bar by whole notches.
  void Wheel(const char* control, int notches) {
    QWidget* w = Child<QWidget>(control);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
  }
  // Waits until the newest value is computed; answers how many calculations it took.
  qsizetype Computed() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !spy_->isEmpty(); }));
    QApplication::processEvents();
    const qsizetype count = spy_->count();
    spy_->clear();
    return count;
  }
  QString Value() { return Field("edTuneValue")->text(); }

  TTuningBar* bar_ = nullptr;
  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(TuningTest, WheelStepsThroughE12AndThePageIsThatOfTheValueCalculated) {
  StartTuning(LowPassText(false), "R1");
  EXPECT_EQ(QApplication::focusWidget(), Child<QSlider>("slTuneValue"))
      << "F7 gave the bar the keys";
  EXPECT_EQ(Value(), "1,000k");
  EXPECT_EQ(Child<QComboBox>("cbTuneSeries")->currentText(), "E12");
  EXPECT_EQ(Field("edTuneLow")->text(), "100,0");
  EXPECT_EQ(Field("edTuneHigh")->text(), "10,00k");
  const QImage before = AreaPicture(Form());
  for (const char* expected : {"1,200k", "1,500k", "1,800k", "2,200k"}) {
    Wheel("slTuneValue", 1);
    EXPECT_EQ(Value(), expected);
    Computed();
    EXPECT_EQ(Row("R1")->text(1), expected) << "the tentative value in the list";
    EXPECT_TRUE(Row("R1")->font(1).italic());
  }
  const QImage tuned = AreaPicture(Form());
  EXPECT_NE(tuned, before);
  EXPECT_EQ(tuned, ExpectedPicture(Form(), TDiagramKind::dkBode)) << "as drawn in one go";
  EXPECT_EQ(Form().Circuit().Parts[1].Value, 1000) << "the part keeps its value";
  EXPECT_FALSE(Form().IsCircuitModified());

  QTest::mouseClick(Child<QPushButton>("btnTuneApply"), Qt::LeftButton);
  EXPECT_EQ(Form().Circuit().Parts[1].Value, 2200);
  EXPECT_TRUE(Form().IsCircuitModified());
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig: R1 abstimmen");
  EXPECT_FALSE(Row("R1")->font(1).italic());
  Form().btnShowClick();
  Form().findChild<QWidget*>("GrafikFeld")->repaint();
  EXPECT_EQ(AreaPicture(Form()), tuned) << "the page \"Anzeigen\" draws for 2,2k";

  Child<QAction>("ItemUndo")->trigger();
  EXPECT_EQ(Form().Circuit().Parts[1].Value, 1000);
  EXPECT_FALSE(Form().IsCircuitModified());
  EXPECT_EQ(Value(), "1,000k") << "the bar follows the part";
}

// After F2 the tuning bar switched the Bode page to the fixed ranges that the greyed fields show
// and cut the curves off: the automatic ranges stay those of the last calculation, as after any
// other command.
TEST_F(TuningTest, AfterSavingTuningKeepsTheRangesOfTheLastCalculation) {
  WriteText(Documents() / "kreis.nwd", LowPassText(true));
  TMainForm& form = Start("kreis");
  ASSERT_TRUE(form.Calculated());
  Activate();
  const TScale amplitude = form.Results()->ScAmpl;
  const TScale phase = form.Results()->ScPhase;
  ASSERT_NE(std::pair(amplitude.SBeg, amplitude.SEnd), std::pair(-50.0, 10.0));
  QTest::keyClick(&form, Qt::Key_F2);
  ASSERT_FALSE(form.IsCircuitModified());
  OpenTuning("R1");
  Wheel("slTuneValue", 3);
  Computed();
  ASSERT_TRUE(form.Calculated());
  EXPECT_EQ(form.Results()->Parts[1].Value, 1800);
  EXPECT_TRUE(form.Results()->ScAmpl == amplitude);
  EXPECT_TRUE(form.Results()->ScPhase == phase);
  EXPECT_EQ(AreaPicture(form), ExpectedPicture(form, TDiagramKind::dkBode));
}

// Keys over the value and the slider step and page; "Zurück", Esc and closing the bar give the
// part's own value back without a step.
TEST_F(TuningTest, ZurueckEscAndClosingLeaveTheCircuitAsItWas) {
  StartTuning(LowPassText(true), "C1");
  const QImage before = AreaPicture(Form());
  QLineEdit* value = Field("edTuneValue");
  QTest::keyClick(value, Qt::Key_Up);
  EXPECT_EQ(value->text(), QString::fromUtf8("0,1200µ"));
  QTest::keyClick(value, Qt::Key_PageDown);
  EXPECT_EQ(value->text(), "12,00n");
  QTest::keyClick(Child<QSlider>("slTuneValue"), Qt::Key_Left);
  EXPECT_EQ(value->text(), "10,00n") << "the range's end";
  EXPECT_EQ(Computed(), 1) << "three keys before the calculation came to them";
  EXPECT_NE(AreaPicture(Form()), before);
  QTest::mouseClick(Child<QPushButton>("btnTuneRevert"), Qt::LeftButton);
  EXPECT_EQ(value->text(), QString::fromUtf8("0,1000µ"));
  Computed();
  EXPECT_EQ(AreaPicture(Form()), before) << "the ranges kept, the page as before";

  QTest::keyClick(value, Qt::Key_Down);
  Computed();
  QTest::keyClick(value, Qt::Key_Escape);
  EXPECT_EQ(value->text(), QString::fromUtf8("0,1000µ"));
  Computed();
  EXPECT_EQ(AreaPicture(Form()), before);

  QTest::keyClick(value, Qt::Key_Down);
  Computed();
  QTest::keyClick(&Form(), Qt::Key_F7);
  EXPECT_FALSE(Child<QDockWidget>("dkTuning")->isVisible());
  EXPECT_EQ(Row("C1")->text(1), QString::fromUtf8("0,1000µ"));
  EXPECT_FALSE(Row("C1")->font(1).italic());
  EXPECT_EQ(Form().Circuit().Parts[2].Value, 100e-9);
  EXPECT_FALSE(Form().IsCircuitModified());
  EXPECT_FALSE(Child<QAction>("ItemUndo")->isEnabled());
}

// A tuned value changes the picture, not the circuit: the status bar calls the curves stale only
// once the bar is closed and they show another value than the part's.
TEST_F(TuningTest, TunedCurvesAreMarkedStaleOnlyAfterTheBarCloses) {
  StartTuning(LowPassText(true), "R1");
  const QString stale = QString::fromUtf8("Schaltung geändert – Anzeigen (F5) rechnet neu");
  auto statusShows = [this](const QString& text) {
    for (const QLabel* label : Form().statusBar()->findChildren<QLabel*>()) {
      if (label->text() == text) return true;
    }
    return false;
  };
  Wheel("slTuneValue", 1);
  Computed();
  EXPECT_FALSE(statusShows(stale));
  QTest::keyClick(&Form(), Qt::Key_F7);
  EXPECT_TRUE(statusShows(stale));
  Form().btnShowClick();
  EXPECT_FALSE(statusShows(stale));
}

// Steps faster than the calculation: one calculation, of the newest value; the page, with its
// legend, the same as drawn in one go, and the cursor reading the new curve.
TEST_F(TuningTest, RapidStepsComputeOnlyTheNewestValue) {
  StartTuning(LowPassText(true), "R1");
  Child<QAction>("ItemLegend")->setChecked(true);
  QWidget* area = Child<QWidget>("GrafikFeld");
  QTest::mouseMove(area, {area->width() / 2, area->height() / 3});
  const QString reading = Form().CursorText();
  for (int k = 0; k < 5; ++k) Wheel("edTuneValue", 1);
  EXPECT_EQ(Computed(), 1);
  EXPECT_EQ(Value(), "2,700k");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form().CursorText() != reading; }));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area, &leave);
  EXPECT_EQ(AreaPicture(Form()), ExpectedPicture(Form(), TDiagramKind::dkBode, true))
      << "the legend too as drawn in one go";
  Wheel("edTuneValue", -8);
  Computed();
  EXPECT_EQ(Value(), "560,0") << "down across the decade";
}

TEST_F(TuningTest, TypedValuesAndRangesSnapToTheSeriesOrAreRefused) {
  StartTuning(LowPassText(true), "R1");
  QLineEdit* value = Field("edTuneValue");
  QLabel* message = Child<QLabel>("lblTuneMessage");
  const struct {
    const char* field;
    const char* typed;
    const char* value;  // the value afterwards
    bool refused;
  } cases[] = {{"edTuneValue", "1,3k", "1,200k", false},
               {"edTuneValue", "abc", "1,200k", true},
               {"edTuneValue", "0", "1,200k", true},
               {"edTuneValue", "47k", "47,00k", false},  // beyond the range: widened
               {"edTuneHigh", "50", "47,00k", true},       // below "von"
               {"edTuneLow", "2k", "47,00k", false},
               {"edTuneHigh", "5k", "4,700k", false}};     // the value held inside
  for (const auto& c : cases) {
    QLineEdit* field = Field(c.field);
    field->selectAll();
    QTest::keyClicks(field, c.typed);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(value->text(), c.value) << c.field << " " << c.typed;
    EXPECT_EQ(message->text().isEmpty(), !c.refused) << c.field << " " << c.typed;
  }
  EXPECT_EQ(Field("edTuneHigh")->text(), "5,000k");
  auto* series = Child<QComboBox>("cbTuneSeries");
  series->setCurrentIndex(1);
  emit series->activated(1);
  EXPECT_EQ(value->text(), "4,700k") << "on E6 as well";
  Wheel("slTuneValue", -1);
  EXPECT_EQ(value->text(), "3,300k");
  Computed();
  EXPECT_TRUE(Form().Calculated()) << "Enter took the text and ran no \"Anzeigen\"";
  EXPECT_EQ(Row("R1")->text(1), "3,300k");
  // "Anzeigen" computes the circuit as it is, which ends the tuned value.
  Form().btnShowClick();
  EXPECT_EQ(value->text(), "1,000k");
  EXPECT_EQ(Row("R1")->text(1), "1,000k");
  EXPECT_FALSE(Row("R1")->font(1).italic());
  EXPECT_EQ(Form().Circuit().Parts[1].Value, 1000);
}

// An op-amp tunes its gain or its f(g); the list shows which.
TEST_F(TuningTest, OpAmpTunesItsGainOrItsCorner) {
  StartTuning(ReadBytes(fs::path(TARVOLIN_FIXTURES) / "sallen_key.nwd"), "OP1");
  auto* quantity = Child<QComboBox>("cbTuneQuantity");
  EXPECT_TRUE(quantity->isVisible());
  quantity->setCurrentIndex(1);
  emit quantity->activated(1);
  const TPart own = Form().Circuit().Parts[5];
  EXPECT_EQ(Value(), QString::fromStdString(ValueToStr(own.Freq, 3)));
  Wheel("slTuneValue", 1);
  Computed();
  EXPECT_TRUE(Row("OP1")->text(1).startsWith("f(g) = ")) << Row("OP1")->text(1).toStdString();
  QTest::mouseClick(Child<QPushButton>("btnTuneApply"), Qt::LeftButton);
  EXPECT_GT(Form().Circuit().Parts[5].Freq, own.Freq);
  EXPECT_EQ(Form().Circuit().Parts[5].Value, own.Value);
}

}  // namespace
