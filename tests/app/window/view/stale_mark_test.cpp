// The stale mark and the automatic calculation: after an edit the curves stay as calculated and
// the status bar says so until the next calculation; "Automatisch berechnen" calculates after
// every completed edit of a valid circuit.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"

namespace {

const QString kStale = QStringLiteral("Schaltung geändert – Anzeigen (F5) rechnet neu");

class StaleMarkTest : public TWindowFixture {
 protected:
  TMainForm& StartLowPass() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    return Start("tiefpass");
  }
  // The texts the status bar shows, joined.
  QString StatusTexts() {
    QStringList texts;
    for (const QLabel* label : Form().statusBar()->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text().trimmed();
    }
    return texts.join(QLatin1Char('|'));
  }
  QAction* AutoCalc() { return Child<QAction>("ItemAutoCalc"); }
  // Types into the field and leaves it for the next one, which completes the edit.
  void TypeAndLeave(const char* name, const QString& text, const char* next) {
    Activate();
    QLineEdit* field = Field(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    Field(next)->setFocus();
  }
};

TEST_F(StaleMarkTest, EditMarksTheCurvesStaleUntilTheNextCalculation) {
  TMainForm& form = StartLowPass();
  ASSERT_TRUE(form.Calculated());
  EXPECT_FALSE(StatusTexts().contains(kStale));
  TypeAndLeave("edDescription", "Anderer Titel", "edInput");  // drawn at once: not stale
  EXPECT_FALSE(StatusTexts().contains(kStale));
  TypeAndLeave("edFrTo", "20k", "edFrFrom");
  EXPECT_TRUE(StatusTexts().contains(kStale)) << StatusTexts().toStdString();
  EXPECT_TRUE(form.Calculated());  // the curves stay as calculated
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 100e3);
  Activate();
  QTest::keyClick(Field("edFrFrom"), Qt::Key_F5);
  EXPECT_FALSE(StatusTexts().contains(kStale));
  Child<QAction>("ItemUndo")->trigger();  // the entries differ from the curves again
  EXPECT_TRUE(StatusTexts().contains(kStale));
}

TEST_F(StaleMarkTest, AutomaticCalculationFollowsEveryCompletedEdit) {
  TMainForm& form = StartLowPass();
  EXPECT_FALSE(AutoCalc()->isChecked());
  AutoCalc()->trigger();
  TBoxAnswerer boxes;
  TypeAndLeave("edFrTo", "20k", "edFrFrom");
  EXPECT_TRUE(form.Calculated());
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 20e3);
  EXPECT_NEAR(form.Results()->Freq[kNPkt], 20e3, 1e-6);
  EXPECT_FALSE(StatusTexts().contains(kStale));

  // A mistake is named in the status bar, without a box, and nothing is drawn.
  TypeAndLeave("edOutputs", "1", "edInput");
  EXPECT_FALSE(form.Calculated());
  EXPECT_TRUE(StatusTexts().contains("Der Ausgang Knoten 1 ist zugleich der Eingang."))
      << StatusTexts().toStdString();
  EXPECT_TRUE(boxes.Seen().empty());
  // Undone, the valid circuit is calculated again.
  Child<QAction>("ItemUndo")->trigger();
  EXPECT_TRUE(form.Calculated());
  EXPECT_FALSE(StatusTexts().contains("Eingang"));
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StaleMarkTest, AutomaticCalculationIsKeptInTheSettings) {
  StartLowPass();
  AutoCalc()->trigger();
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Diagram", "AutoCalc", ""), "1");
  StartLowPass();
  EXPECT_TRUE(AutoCalc()->isChecked());
}

}  // namespace
