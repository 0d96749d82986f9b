// "Filter entwerfen …" in the main window: the save question before the design replaces the
// circuit, the designed circuit with its stages' descriptions, tolerances and curves, undo, and
// the dialog cancelled.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <functional>

#include "app/presentation/window_messages.h"
#include "app/window/design/filter_design_dialog.h"
#include "core/io/circuit_file.h"
#include "tests/app/window/design/design_driver.h"
#include "tests/app/window/window_fixture.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"

namespace {

class FilterDesignWindowTest : public TWindowFixture {
 protected:
  // The fixture circuit a.nwd loaded, its description then changed: a modified circuit.
  void StartModified() {
    CopyCircuit("tiefpass.nwd", File());
    Start("a");
    Activate();
    QLineEdit* field = Field("edDescription");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, " neu2");
  }
  fs::path File() const { return Documents() / "a.nwd"; }
  std::string SavedDescription() {
    TCircuitState saved;
    EXPECT_EQ(LoadCircuit(File().string(), saved), TLoadResult::Loaded);
    return saved.Description;
  }

  // Opens the dialog from the menu and lets `answer` work it; false when none opened.
  bool Design(const std::function<void(TDialogDriver&)>& answer) {
    bool opened = false;
    const TPendingAnswer waiting =
        AnswerNextModal<TFilterDesignDialog>([&opened, answer](TFilterDesignDialog& d) {
          opened = true;
          TDialogDriver driver(d);
          answer(driver);
        });
    Child<QAction>("ItemDesign")->trigger();
    waiting.Cancel();
    return opened;
  }
  // A Butterworth low-pass of order 4 on E24.
  static void ChooseFourthOrder(TDialogDriver& u) {
    u.StepTo("seOrder", 4);
    Pick(u, "cbSeries", "E24");
  }
  QString UndoText() { return Child<QAction>("ItemUndo")->text(); }
};

TEST_F(FilterDesignWindowTest, MenuItemHasAnAccessKeyOfItsOwn) {
  Start();
  const QMenu* menu = Child<QMenu>("MenuCircuit");
  QList<QChar> keys;
  for (const QAction* item : menu->actions()) {
    const QString text = item->text();
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at >= 0) keys << text.at(at + 1).toLower();
  }
  EXPECT_EQ(Child<QAction>("ItemDesign")->text(), QString::fromUtf8("&Filter entwerfen …"));
  EXPECT_EQ(keys.count(QLatin1Char('f')), 1);
  EXPECT_TRUE(menu->actions().contains(Child<QAction>("ItemDesign")));
}

enum class TAnswer { Ja, Nein, Abbrechen };

void PrintTo(TAnswer answer, std::ostream* os) {
  static const char* const answers[] = {"Ja", "Nein", "Abbrechen"};
  *os << answers[static_cast<int>(answer)];
}

class DesignSaveQuestionTest : public FilterDesignWindowTest,
                               public ::testing::WithParamInterface<TAnswer> {};

// Ja saves the circuit before, Nein leaves its file as it was; both make the design the new,
// unnamed circuit, with its curves, as one step that undo takes back. Abbrechen goes back to the
// dialog, and the circuit stays.
TEST_P(DesignSaveQuestionTest, DesignReplacesTheCircuitAfterTheSaveQuestion) {
  const TAnswer answer = GetParam();
  StartModified();
  const TCircuitState before = Form().Circuit();
  const std::string fileBefore = SavedDescription();
  static const char* const buttons[] = {"Yes", "No", "Cancel"};
  TBoxAnswerer boxes(TBoxAnswerer::Click(buttons[static_cast<int>(answer)]));
  EXPECT_TRUE(Design([&](TDialogDriver& u) {
    ChooseFourthOrder(u);
    u.Ok();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, msg::kSaveQuestion);
    EXPECT_EQ(u.Dialog().isVisible(), answer == TAnswer::Abbrechen);
    if (u.Dialog().isVisible()) u.Cancel();
  }));
  EXPECT_EQ(SavedDescription(), answer == TAnswer::Ja ? before.Description : fileBefore);
  if (answer == TAnswer::Abbrechen) {
    EXPECT_EQ(Form().Circuit(), before);
    EXPECT_EQ(Form().SchName(), File().string());
    return;
  }

  const TCircuitState& circuit = Form().Circuit();
  ASSERT_EQ(circuit.PartCount, 10);  // two Sallen-Key stages
  EXPECT_EQ(circuit.Parts[1].Desc, "Stufe 1: f0 = 1,000k, Q = 0,541");
  EXPECT_EQ(circuit.Parts[10].Desc, "Stufe 2: f0 = 1,000k, Q = 1,307");
  for (int k = 1; k <= circuit.PartCount; ++k) {
    const TPart& part = circuit.Parts[k];
    EXPECT_EQ(part.Tol, part.Typ == TPartType::ptOP ? kTypeTolerance : 5) << k;
  }
  EXPECT_EQ(circuit.ONodeCount, 2);
  EXPECT_EQ(Field("edOutputs")->text(), QString::fromStdString(circuit.FormatOutputNodes()));
  // The op-amps' rows in the parts list show their stage.
  auto* list = Child<QTreeWidget>("lvParts");
  EXPECT_EQ(list->findItems(QStringLiteral("Stufe 2: f0 = 1,000k, Q = 1,307"), Qt::MatchExactly, 1)
                .size(),
            1);
  EXPECT_TRUE(Form().Calculated());
  EXPECT_EQ(Form().SchName(), "");
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]*");
  EXPECT_EQ(UndoText(), QString::fromUtf8("&Rückgängig: Filterentwurf"));

  Activate();
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form().Circuit(), before);
  EXPECT_EQ(Field("edDescription")->text(), QString::fromStdString(before.Description));
  // Back at the state just saved (Ja) or with the change not saved (Nein).
  EXPECT_EQ(Form().IsCircuitModified(), answer == TAnswer::Nein);
}

INSTANTIATE_TEST_SUITE_P(MainForm, DesignSaveQuestionTest,
                         ::testing::Values(TAnswer::Ja, TAnswer::Nein, TAnswer::Abbrechen),
                         TCaseName());

TEST_F(FilterDesignWindowTest, UnchangedCircuitIsReplacedWithoutQuestion) {
  CopyCircuit("tiefpass.nwd", File());
  Start("a");
  TBoxAnswerer boxes(TBoxAnswerer::Click("Cancel"));
  EXPECT_TRUE(Design([](TDialogDriver& u) {
    ChooseFourthOrder(u);
    u.Ok();
  }));
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(Form().Circuit().PartCount, 10);
  EXPECT_TRUE(Form().IsCircuitModified());
}

TEST_F(FilterDesignWindowTest, CancelledDialogChangesNothing) {
  StartModified();
  const TCircuitState before = Form().Circuit();
  const QString undo = UndoText();
  TBoxAnswerer boxes(TBoxAnswerer::Click("Yes"));
  EXPECT_TRUE(Design([](TDialogDriver& u) {
    ChooseFourthOrder(u);
    u.Cancel();
  }));
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(Form().Circuit(), before);
  EXPECT_EQ(Form().SchName(), File().string());
  EXPECT_EQ(UndoText(), undo);
  // The next use starts with the choices of the last.
  EXPECT_TRUE(Design([](TDialogDriver& u) {
    EXPECT_EQ(u.Get<QSpinBox>("seOrder")->value(), 4);
    u.Cancel();
  }));
}

}  // namespace
