// The undo history of the main window: every kind of edit is a step that "Bearbeiten" takes back
// and does again, the modified mark follows the saved state, "Neu" and loading start afresh.
#include <QCheckBox>
#include <QColorDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "app/window/editor/part_dialog.h"
#include "app/window/editor/var_value_dialog.h"
#include "app/window/panels/display_settings.h"
#include "core/io/circuit_file.h"
#include "tests/app/window/dialog_driver.h"
#include "tests/app/window/window_fixture.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"
#include "widgets/num_up_down.h"

namespace {

// Two variable values of R1 for the low-pass R1, C1.
constexpr const char* kVariableValues = "[MultiVal]\r\nIndex=1\r\nCount=2\r\nValue01=500,0\r\n"
                                        "Value02=2,0E3\r\n";

class UndoTest : public TWindowFixture {
 protected:
  // a.nwd with variable values of R1, loaded and saved once: as the program itself writes it.
  TMainForm& StartSaved() {
    const fs::path file = File();
    CopyCircuit("tiefpass.nwd", file);
    TIniFile circuit = ReadIni(file);
    circuit.EraseSection("MultiVal");
    WriteText(file, circuit.ToBytes() + kVariableValues);
    TMainForm& form = Start("a");
    Trigger("ItemSave");
    return form;
  }
  fs::path File() const { return Documents() / "a.nwd"; }

  void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
  QString UndoText() { return Child<QAction>("ItemUndo")->text(); }
  QString RedoText() { return Child<QAction>("ItemRedo")->text(); }
  bool CanUndo() { return Child<QAction>("ItemUndo")->isEnabled(); }
  bool CanRedo() { return Child<QAction>("ItemRedo")->isEnabled(); }
  TCircuitState State() { return Form().Circuit(); }
  // The circuit as a file of its own holds it. Saving updates the file in place, which keeps the
  // keys of other programs but puts a section that comes back at the end.
  std::string Written() {
    TIniFile file;
    WriteCircuit(file, Form().Circuit());
    return file.ToBytes();
  }

  void ClickWidget(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  // The part's row deleted by the Delete key, the question answered with Ja.
  void DeleteByKey(const QString& name) {
    ClickRow(name);
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_Delete);
  }
  void ClickRow(const QString& name) {
    auto* list = Child<QTreeWidget>("lvParts");
    QTreeWidgetItem* row = list->findItems(name, Qt::MatchExactly, 0).value(0);
    ASSERT_NE(row, nullptr) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  }
  void TypeInto(const char* name, const QString& text) {
    QLineEdit* field = Field(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // Runs the command while `answer` works the dialog of class T it opens.
  template <typename T>
  void WithDialog(const std::function<void()>& command, std::function<void(T&)> answer) {
    const TPendingAnswer waiting = AnswerNextModal<T>(std::move(answer));
    command();
    waiting.Cancel();
  }
  void WithPartDialog(const std::function<void()>& command,
                      const std::function<void(TDialogDriver&)>& answer) {
    WithDialog<TPartDialog>(command, [answer](TPartDialog& d) {
      TDialogDriver driver(d);
      answer(driver);
    });
  }
  void WithValueDialog(const std::function<void(TDialogDriver&)>& answer) {
    WithDialog<TVarValueDialog>([this] { Click("btnVar"); }, [answer](TVarValueDialog& d) {
      TDialogDriver driver(d);
      answer(driver);
    });
  }
};

class StepTest;

struct TStepCase {
  const char* name;
  const char* step;  // as "Rückgängig: " names it
  std::function<void(StepTest&)> edit;
};

void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.name; }

// Reaches the fixture's helpers from the table.
class StepTest : public UndoTest, public ::testing::WithParamInterface<TStepCase> {
 public:
  using UndoTest::Child;
  using UndoTest::Form;
  using UndoTest::Click;
  using UndoTest::ClickRow;
  using UndoTest::ClickWidget;
  using UndoTest::TypeInto;
  using UndoTest::WithDialog;
  using UndoTest::WithPartDialog;
  using UndoTest::WithValueDialog;
};

TEST_P(StepTest, UndoGivesTheCircuitAndTheFileBackAndRedoTheEdit) {
  StartSaved();
  const std::string written = Written();
  const TCircuitState before = State();
  const int variants = Form().Results()->VarCount;
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");

  GetParam().edit(*this);
  const QString step = QString::fromUtf8(GetParam().step);
  EXPECT_EQ(UndoText(), "&Rückgängig: " + step);
  EXPECT_FALSE(CanRedo());
  EXPECT_TRUE(Form().IsCircuitModified());
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]*");
  Trigger("ItemSave");
  const std::string edited = Written();
  const TCircuitState after = State();
  EXPECT_NE(edited, written);
  EXPECT_FALSE(after == before);
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");

  Trigger("ItemUndo");
  EXPECT_TRUE(State() == before);
  EXPECT_EQ(Form().Results()->VarCount, variants);  // the results stay those calculated
  EXPECT_EQ(RedoText(), "&Wiederholen: " + step);
  EXPECT_FALSE(CanUndo());
  EXPECT_TRUE(Form().IsCircuitModified());  // the file holds the edit
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]*");
  Trigger("ItemSave");
  EXPECT_EQ(Written(), written);
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");

  Trigger("ItemRedo");
  EXPECT_EQ(UndoText(), "&Rückgängig: " + step);
  EXPECT_TRUE(Form().IsCircuitModified());
  Trigger("ItemSave");
  EXPECT_TRUE(State() == after);
  EXPECT_EQ(Written(), edited);
}

std::vector<TStepCase> StepCases() {
  return {
      {"PartAdded", "R2 hinzufügen",
       [](StepTest& t) {
         t.WithPartDialog([&t] { t.Click("btnNew"); }, [](TDialogDriver& u) {
           u.Type("edValue", "2k");
           u.Ok();
         });
       }},
      {"PartEdited", "C1 bearbeiten",
       [](StepTest& t) {
         t.ClickRow("C1");
         t.WithPartDialog([&t] { t.Click("btnEdit"); }, [](TDialogDriver& u) {
           u.Type("edValue", "47n");
           u.Ok();
         });
       }},
      {"PartDeleted", "C1 löschen",
       [](StepTest& t) {
         t.ClickRow("C1");
         TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
         t.Click("btnDel");
       }},
      {"VariableValues", "Werte von R1",
       [](StepTest& t) {
         t.ClickRow("R1");
         t.WithValueDialog([](TDialogDriver& u) {
           u.TypeCells({"700", "800", "900"});
           u.Ok();
         });
       }},
      {"VariableMarkingOff", "Werte von R1",
       [](StepTest& t) {
         t.ClickRow("R1");
         t.WithValueDialog([](TDialogDriver& u) {
           u.Click("btnDelete");
           u.Ok();
         });
       }},
      {"Description", "Beschreibung", [](StepTest& t) { t.TypeInto("edDescription", "Filter"); }},
      {"Nodes", "Knoten", [](StepTest& t) { t.TypeInto("edOutputs", "1,2"); }},
      {"FrequencyRange", "Frequenzbereich", [](StepTest& t) { t.TypeInto("edFrTo", "20k"); }},
      {"FrequencyMode", "Frequenzbereich",
       [](StepTest& t) { t.ClickWidget(t.Child<QRadioButton>("rbFrLin")); }},
      {"AmplitudeMode", "Amplitudenbereich",
       [](StepTest& t) { t.ClickWidget(t.Child<QRadioButton>("rbAmLog")); }},
      {"AutoScaleBox", "Phasenbereich",
       [](StepTest& t) { t.ClickWidget(t.Child<QCheckBox>("cbPhAuto")); }},
      {"GroupDelayPanel", "Gruppenlaufzeit",
       [](StepTest& t) { t.ClickWidget(t.Child<QCheckBox>("cbGroupDelay")); }},
      {"LineStyle", "Linienart",
       [](StepTest& t) {
         t.Form().Settings()->setCurrentIndex(2);
         t.ClickWidget(t.Child<QRadioButton>("rbFixDotted"));
       }},
      {"LineWidthArrows", "Linienbreite",
       [](StepTest& t) {
         t.Form().Settings()->setCurrentIndex(2);
         auto* arrows = t.Child<TNumUpDown>("NumUpDown2");
         for (int i = 0; i < 3; ++i) {
           QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
         }
       }},
      {"LineColour", "Linienfarbe",
       [](StepTest& t) {
         t.Form().Settings()->setCurrentIndex(2);
         t.WithDialog<QColorDialog>(
             [&t] { QTest::mouseClick(t.Child<QToolButton>("sbVar2"), Qt::LeftButton); },
             [](QColorDialog& dialog) {
               dialog.setCurrentColor(QColor(0, 0, 255));
               dialog.accept();
             });
       }},
      {"GradedFamily", "Farbverlauf",
       [](StepTest& t) {
         t.Form().Settings()->setCurrentIndex(2);
         t.ClickWidget(t.Child<QCheckBox>("cbVarGraded"));
       }},
      {"FrequencyMarks", "Frequenzmarken",
       [](StepTest& t) {
         t.Form().Settings()->setCurrentIndex(1);
         t.ClickWidget(t.Child<QCheckBox>("cbFreqMarks"));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(MainForm, StepTest, ::testing::ValuesIn(StepCases()), TCaseName());

TEST_F(UndoTest, EditMenuNamesItsStepsAndKeys) {
  StartSaved();
  QStringList menus;
  for (const QAction* a : Form().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus.mid(0, 3), QStringList({"&Schaltung", "&Bearbeiten", "&Diagramm"}));
  auto* undo = Child<QAction>("ItemUndo");
  auto* redo = Child<QAction>("ItemRedo");
  EXPECT_EQ(undo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
  EXPECT_EQ(redo->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  EXPECT_EQ(undo->text(), "&Rückgängig");
  EXPECT_EQ(redo->text(), "&Wiederholen");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("btnUndo")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("btnUndo")->icon().isNull());
  EXPECT_FALSE(Child<QToolButton>("btnRedo")->icon().isNull());

  ClickRow("C1");
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
  }
  TypeInto("edDescription", "Filter");
  EXPECT_EQ(undo->text(), "&Rückgängig: Beschreibung");
  EXPECT_EQ(Child<QToolButton>("btnUndo")->toolTip(), "Rückgängig: Beschreibung");
  QTest::mouseClick(Child<QToolButton>("btnUndo"), Qt::LeftButton);
  EXPECT_EQ(undo->text(), "&Rückgängig: C1 löschen");
  EXPECT_EQ(redo->text(), "&Wiederholen: Beschreibung");
  EXPECT_EQ(Child<QToolButton>("btnRedo")->toolTip(), "Wiederholen: Beschreibung");
  EXPECT_EQ(Field("edDescription")->text(), "Tiefpass");
}

// Typing in one field is one step, however many keys; another field starts the next.
TEST_F(UndoTest, RunOfTypingInOneFieldIsOneStep) {
  StartSaved();
  QLineEdit* description = Field("edDescription");
  description->setFocus();
  QTest::keyClick(description, Qt::Key_End);
  QTest::keyClicks(description, " 2. Ordnung");
  TypeInto("edFrFrom", "100");
  TypeInto("edFrTo", "1k");
  QTest::keyClicks(Field("edFrTo"), "0");
  Trigger("ItemUndo");
  EXPECT_EQ(Field("edFrTo")->text(), "100,0k");
  EXPECT_EQ(Field("edFrFrom")->text(), "100");
  Trigger("ItemUndo");
  Trigger("ItemUndo");
  EXPECT_EQ(description->text(), "Tiefpass");
  EXPECT_EQ(Form().Circuit().Description, "Tiefpass");
  EXPECT_FALSE(Child<QAction>("ItemUndo")->isEnabled());
  EXPECT_FALSE(Form().IsCircuitModified());
}

// A field typed back to its text is no step: nothing to undo, nothing modified.
TEST_F(UndoTest, TypingBackToTheStartLeavesNoStep) {
  StartSaved();
  QLineEdit* description = Field("edDescription");
  description->setFocus();
  QTest::keyClick(description, Qt::Key_End);
  QTest::keyClicks(description, "xy");
  QTest::keyClick(description, Qt::Key_Backspace);
  QTest::keyClick(description, Qt::Key_Backspace);
  EXPECT_FALSE(Form().IsCircuitModified());
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");
}

// The keys reach the history while the parts list has the focus, as after deleting a part.
TEST_F(UndoTest, KeysUndoAndRedoADeletedPart) {
  StartSaved();
  Activate();
  DeleteByKey("C1");
  ASSERT_EQ(Form().Circuit().PartCount, 1);
  Activate();  // the question took the focus
  QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Form().Circuit().PartCount, 2);
  QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Form().Circuit().PartCount, 1);
  QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Form().Circuit().PartCount, 1);
}

// Ctrl+Z and Ctrl+Y did nothing while the cursor was in a field of the window: a field with
// nothing of its own to undo leaves the keys to the history, one with typing takes them first.
TEST_F(UndoTest, UndoKeysInAFieldWithNothingToUndoReachTheHistory) {
  StartSaved();
  Activate();
  DeleteByKey("C1");
  Activate();  // the question took the focus
  for (const char* name : {"edDescription", "edOutputs", "edFrTo"}) {
    QLineEdit* field = Field(name);
    field->setFocus();
    ASSERT_EQ(State().PartCount, 1) << name;
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State().PartCount, 2) << name;
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State().PartCount, 1) << name;
  }
  QLineEdit* description = Field("edDescription");
  description->setFocus();
  QTest::keyClicks(description, "x");
  QTest::keyClick(description, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(description->text(), "Tiefpass");
  EXPECT_EQ(State().PartCount, 1);
}

// The automatic scales are results of the calculation on loading, not of an edit: undoing a
// deletion keeps the curves on screen in the ranges they were drawn in.
TEST_F(UndoTest, UndoKeepsTheCalculatedAutomaticRanges) {
  CopyCircuit("tiefpass.nwd", File());
  Start("a");
  const TCircuitState loaded = State();
  ClickRow("R1");
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
  }
  Trigger("ItemUndo");
  EXPECT_EQ(State().ScAmpl, loaded.ScAmpl);
  EXPECT_EQ(State().ScPhase, loaded.ScPhase);
  EXPECT_TRUE(State() == loaded);
  EXPECT_FALSE(Form().IsCircuitModified());
}

// "Neu" and loading start a history of their own: nothing of the circuit before can be undone.
TEST_F(UndoTest, NewAndLoadingEmptyTheHistory) {
  StartSaved();
  for (const char* command : {"ItemNew", "Load"}) {
    TypeInto("edDescription", "Entwurf");
    ASSERT_TRUE(CanUndo());
    TBoxAnswerer no(TBoxAnswerer::Click("No"));
    if (std::string(command) == "Load") {
      Form().FileListClick(QString::fromStdString(File().string()));
    } else {
      Trigger(command);
    }
    EXPECT_FALSE(CanUndo()) << command;
    EXPECT_FALSE(CanRedo()) << command;
    EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig") << command;
    EXPECT_FALSE(Form().IsCircuitModified()) << command;
  }
}

// Undoing back to the saved state asks nothing when the window closes; one more step asks again.
TEST_F(UndoTest, UndoneBackToTheSavedStateClosesWithoutQuestion) {
  StartSaved();
  TypeInto("edDescription", "Entwurf");
  Trigger("ItemSave");
  ClickWidget(Child<QCheckBox>("cbAmAuto"));
  Trigger("ItemUndo");
  EXPECT_FALSE(Form().IsCircuitModified());
  TBoxAnswerer boxes(TBoxAnswerer::Click("Cancel"));
  Form().close();
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_FALSE(Form().isVisible());

  Show();
  Trigger("ItemUndo");  // before the save: the file differs
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]*");
  Form().close();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, "Schaltung speichern?");
  EXPECT_TRUE(Form().isVisible());
}

// An unnamed circuit shows the mark as well.
TEST_F(UndoTest, UnnamedCircuitShowsTheModifiedMark) {
  Start();
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
  TypeInto("edInput", "3");
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]*");
  Trigger("ItemUndo");
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
  EXPECT_EQ(Field("edInput")->text(), "1");
}

}  // namespace
