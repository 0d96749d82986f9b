// The circuit editor of the main window: the parts list and its commands "neu", "bearbeiten",
// "löschen" and "variabel" through the real widgets and dialogs.
#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include "app/window/document/circuit_document.h"
#include "app/window/editor/part_dialog.h"
#include "app/window/editor/var_value_dialog.h"
#include "tests/app/window/dialog_driver.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"

namespace {

// Puts a circuit into the real main window and works it by mouse and keys. A test starts with
// StartWith, selects a row by its name and runs a command through WithDialog, or with a
// TBoxAnswerer alive where a message box is expected. The checks then compare the list with the
// circuit behind it, as the two are ordered differently.
class EditorTest : public TWindowFixture {
 protected:
  // A new circuit with these parts, as the list shows them after loading.
  TMainForm& StartWith(const std::vector<TPart>& parts) {
    // Circuit() gives read access, so the parts go into a copy that Reset then takes in. Parts
    // counts from 1: the increment comes before the access, and the first part of a new circuit
    // lands in Parts[1]. The caller must pass no more than kMaxParts parts.
    TMainForm& form = Start();
    TCircuitState circuit = form.Circuit();
    for (const TPart& part : parts) circuit.Parts[++circuit.PartCount] = part;
    // Reset leaves no step to undo, and ClearModified starts the test from an unmodified circuit,
    // so a later IsCircuitModified speaks for the command under test alone.
    form.Document().Reset(circuit, [&form] { form.ShowParts(); });
    form.ClearModified();
    return form;
  }

  QTreeWidget* List() { return Child<QTreeWidget>("lvParts"); }
  // Matches the whole name, so "R1" does not find "R10". No match or a double one is recorded as a
  // failure, but the test goes on: without a match the result is null, and callers that compare it
  // must rule that out.
  QTreeWidgetItem* Row(const QString& name) {
    const QList<QTreeWidgetItem*> rows = List()->findItems(name, Qt::MatchExactly, 0);
    EXPECT_EQ(rows.size(), 1) << name.toStdString();
    return rows.value(0);
  }
  // Reads the texts in the order of the rows, which is not the order of the parts in the circuit.
  QStringList Column(int column) {
    QStringList texts;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
      texts << List()->topLevelItem(i)->text(column);
    }
    return texts;
  }
  // The point is in the viewport's coordinates, which is why the clicks below go to the viewport
  // and not to the list.
  QPoint RowPoint(const QString& name) { return List()->visualItemRect(Row(name)).center(); }
  void ClickRow(const QString& name) {
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowPoint(name));
  }
  // The events of a real double click: QTest's double click alone lacks the presses.
  void DoubleClickRow(const QString& name) {
    // The point is taken once, before the first click, so that the whole sequence hits the same
    // place whatever the list does in between.
    const QPoint at = RowPoint(name);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(List()->viewport(), Qt::LeftButton, {}, at);
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  // Runs the command while `answer` works the dialog it opens; tells whether it opened.
  template <typename TDialog>
  bool WithDialog(std::function<void()> command, std::function<void(TDialogDriver&)> answer) {
    // The answer writes to this local by reference, so it must not be left waiting after the
    // return. `answer` itself is captured by copy.
    bool opened = false;
    const TPendingAnswer waiting = AnswerNextModal<TDialog>([&opened, answer](TDialog& d) {
      opened = true;
      TDialogDriver driver(d);
      answer(driver);
    });
    command();  // a modal dialog has come and gone when it returns
    // Needed when the command opened no dialog: the answer would otherwise still wait and could
    // catch a dialog of a later command.
    waiting.Cancel();
    return opened;
  }
  // Returns false when the command was refused before its dialog came up, which the tests for a
  // full list and for a missing selection rely on. VarValues works the same way.
  bool NewPart(std::function<void(TDialogDriver&)> answer) {
    return WithDialog<TPartDialog>([this] { Click("btnNew"); }, std::move(answer));
  }
  bool VarValues(std::function<void(TDialogDriver&)> answer) {
    return WithDialog<TVarValueDialog>([this] { Click("btnVar"); }, std::move(answer));
  }
  // Selects the part's row and sets its variable values in the dialog.
  void MakeVariable(const QString& name, const std::vector<QString>& cells) {
    // The dialog edits the values for the selected row, so the click has to come first. If the
    // dialog does not open, this records a failure itself; callers need no result.
    ClickRow(name);
    EXPECT_TRUE(VarValues([&cells](TDialogDriver& u) {
      u.TypeCells(cells);
      u.Ok();
    }));
  }
};

// The parts are entered as L1, R1, OP1, C1, R2, but the rows come grouped as R, L, C, OP, and
// within a type by position.
TEST_F(EditorTest, ListShowsTheTypesInTurnEachByPosition) {
  StartWith({MakePart(TPartType::ptL, 1, 1, 2, 0.01), MakePart(TPartType::ptR, 1, 2, 0, 1000),
             MakePart(TPartType::ptOP, 1, 1, 2, 1e7, "Buffer", 3),
             MakePart(TPartType::ptC, 1, 2, 0, 1e-8), MakePart(TPartType::ptR, 2, 3, 0, 4700)});
  EXPECT_EQ(Column(0), (QStringList{"R1", "R2", "L1", "C1", "OP1"}));
  EXPECT_EQ(Column(1), (QStringList{"1,000k", "4,700k", "10,00m", "10,00n", "Buffer"}));
  EXPECT_EQ(Column(2), (QStringList{"2 - 0", "3 - 0", "1 - 2", "2 - 0", "1 | 2 -> 3"}));
  QList<int> positions;
  // Each row carries the position of its part in Parts, counted from 1. R1 is the first row but
  // was entered second, so its row holds 2; the commands need this link because row and position
  // differ.
  for (int i = 0; i < 5; ++i) positions << List()->topLevelItem(i)->data(0, Qt::UserRole).toInt();
  EXPECT_EQ(positions, (QList<int>{2, 5, 1, 4, 3}));
  // Loading selects nothing, so a command has no part to work on until the user picks one.
  EXPECT_TRUE(List()->selectedItems().isEmpty());
}

// `expected` is the full name of the new part, letters and number together, as dialog and list
// show it.
struct TNumberCase {
  const char* name;
  bool deleteR2;
  TPartType type;
  const char* expected;
};

class NumberTest : public EditorTest, public ::testing::WithParamInterface<TNumberCase> {};

// With R1, R2 and R5 present the next resistor is R6: the gap at 3 stays open. Deleting R2 leaves
// 5 as the highest number, so the result is still R6. A capacitor counts on its own and starts at
// C1.
TEST_P(NumberTest, NewPartIsNumberedOneAboveTheHighestOfItsType) {
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptR, 2, 2, 3, 1000),
                 MakePart(TPartType::ptR, 5, 3, 0, 1000)});
  if (GetParam().deleteR2) {
    ClickRow("R2");
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
  }
  // Read after the deletion, so it is 3 or 2 by the case; the new part must stand right behind, at
  // count + 1.
  const int count = form.Circuit().PartCount;
  EXPECT_TRUE(NewPart([](TDialogDriver& u) {
    u.PickType(GetParam().type);
    QTest::keyClick(u.Get<QWidget>("edNumber"), Qt::Key_Up);  // the editor numbers it anyway
    EXPECT_EQ(u.Text("edTyp") + u.Get<QSpinBox>("edNumber")->text(), GetParam().expected);
    u.Ok();
  }));
  ASSERT_EQ(form.Circuit().PartCount, count + 1);
  EXPECT_EQ(PartName(form.Circuit().Parts[count + 1]), GetParam().expected);
  // Row gives null when the name is missing, and so does currentItem without a current row.
  // Without this check the next comparison could pass on two nulls.
  ASSERT_NE(Row(GetParam().expected), nullptr);
  EXPECT_EQ(List()->currentItem(), Row(GetParam().expected));
  EXPECT_TRUE(form.IsCircuitModified());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, NumberTest,
    ::testing::Values(TNumberCase{"AboveTheHighest", false, TPartType::ptR, "R6"},
                      TNumberCase{"NotReusedAfterDeleting", true, TPartType::ptR, "R6"},
                      TNumberCase{"FirstOfItsType", false, TPartType::ptC, "C1"}),
    [](const ::testing::TestParamInfo<TNumberCase>& info) { return info.param.name; });

// Confirms the dialog untouched, so what it shows at the start must arrive in the circuit: a
// resistor of 1k from node 0 to node 1. The value is compared as the plain number 1000, not as the
// shown text.
TEST_F(EditorTest, NewPartDialogShowsTheDefaultPart) {
  TMainForm& form = StartWith({});
  EXPECT_TRUE(NewPart([](TDialogDriver& u) {
    EXPECT_EQ(u.Text("edTyp"), "R");
    EXPECT_EQ(u.Text("edValue"), "1,000k");
    EXPECT_EQ(u.Get<QSpinBox>("edKnP")->value(), 0);
    EXPECT_EQ(u.Get<QSpinBox>("edKnN")->value(), 1);
    u.Ok();
  }));
  EXPECT_EQ(Column(0), QStringList{"R1"});
  EXPECT_EQ(Column(2), QStringList{"0 - 1"});
  EXPECT_EQ(form.Circuit().Parts[1].Value, 1000);
}

// The type is changed before the cancel, so that there is an entry which could wrongly get
// through.
TEST_F(EditorTest, CancelledNewPartChangesNothing) {
  TMainForm& form = StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000)});
  EXPECT_TRUE(NewPart([](TDialogDriver& u) {
    u.PickType(TPartType::ptC);
    u.Cancel();
  }));
  EXPECT_EQ(form.Circuit().PartCount, 1);
  EXPECT_EQ(Column(0), QStringList{"R1"});
  EXPECT_FALSE(form.IsCircuitModified());
}

// The limit is checked before the dialog opens, so that nobody fills in a part that cannot be
// added.
TEST_F(EditorTest, FiftyPartsRefuseTheNextWithoutOpeningTheDialog) {
  std::vector<TPart> parts;
  for (int i = 1; i <= kMaxParts; ++i) parts.push_back(MakePart(TPartType::ptR, i, 1, 2, 1000));
  TMainForm& form = StartWith(parts);
  TBoxAnswerer answerer;
  // The answer cancels in case the dialog does open; without it a failure would leave the test
  // hanging in the modal dialog.
  EXPECT_FALSE(NewPart([](TDialogDriver& u) { u.Cancel(); }));
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text, "Max. Anzahl von Bauteilen: 50");
  EXPECT_EQ(form.Circuit().PartCount, kMaxParts);
  EXPECT_EQ(List()->topLevelItemCount(), kMaxParts);
}

// Both ways must lead to the same dialog for the same part, so the cases share one test body.
struct TEditCase {
  const char* name;
  bool doubleClick;  // else the button "bearbeiten"
};

class EditTest : public EditorTest, public ::testing::WithParamInterface<TEditCase> {};

// R2 is the third part and becomes C2. In the circuit it stays at position 3; in the list it moves
// behind C1, since the rows are grouped by type. Position and row order are therefore checked
// separately.
TEST_P(EditTest, EditedPartKeepsItsPositionAndTheNumberAsEntered) {
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptC, 1, 2, 0, 1e-8),
                 MakePart(TPartType::ptR, 2, 2, 3, 4700)});
  const auto command = [this] {
    if (GetParam().doubleClick) {
      DoubleClickRow("R2");
    } else {
      ClickRow("R2");
      Click("btnEdit");
    }
  };
  EXPECT_TRUE(WithDialog<TPartDialog>(command, [](TDialogDriver& u) {
    // The shown value proves that the dialog opened on R2: the other resistor has 1,000k.
    EXPECT_EQ(u.Text("edValue"), "4,700k");
    u.PickType(TPartType::ptC);  // C2 beside C1: the number stays as entered
    u.Type("edValue", "47n");
    u.Ok();
  }));
  EXPECT_EQ(form.Circuit().Parts[3], MakePart(TPartType::ptC, 2, 2, 3, 47e-9));
  EXPECT_EQ(Column(0), (QStringList{"R1", "C1", "C2"}));
  EXPECT_EQ(List()->currentItem(), Row("C2"));  // the edited part stays the current row
  EXPECT_TRUE(form.IsCircuitModified());
  // The first edit has marked the circuit as modified. Without clearing that, the cancelled edit
  // below could not be shown to leave the mark alone.
  form.ClearModified();
  // Cancelled, the part stays as it is.
  ClickRow("C2");
  // The row is selected afresh under its new name, as R2 no longer exists. A value is typed before
  // the cancel, so that a wrongly kept entry would show in Parts[3].
  EXPECT_TRUE(WithDialog<TPartDialog>([this] { Click("btnEdit"); },
                                      [](TDialogDriver& u) {
                                        u.Type("edValue", "1");
                                        u.Cancel();
                                      }));
  EXPECT_EQ(form.Circuit().Parts[3].Value, 47e-9);
  EXPECT_FALSE(form.IsCircuitModified());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditTest, ::testing::Values(TEditCase{"DoubleClick", true}, TEditCase{"Button", false}),
    [](const ::testing::TestParamInfo<TEditCase>& info) { return info.param.name; });

// Crosses both ways into the command with both answers, so that neither way can skip the question.
struct TDeleteCase {
  const char* name;
  bool deleteKey;  // else the button "löschen"
  bool yes;
};

class DeleteTest : public EditorTest, public ::testing::WithParamInterface<TDeleteCase> {};

// The part in the middle is deleted, which shows that its follower moves up and the one before it
// stays.
TEST_P(DeleteTest, AsksAndRemovesThePartOnYes) {
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptR, 2, 2, 3, 2000),
                 MakePart(TPartType::ptC, 1, 3, 0, 1e-8)});
  ClickRow("R2");
  {
    // The block bounds the life of the answerer: its count covers exactly this one command.
    TBoxAnswerer answerer(TBoxAnswerer::Click(GetParam().yes ? "Yes" : "No"));
    if (GetParam().deleteKey) {
      QTest::keyClick(List(), Qt::Key_Delete);
    } else {
      Click("btnDel");
    }
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
    EXPECT_EQ(answerer.Seen()[0].text, "R2 aus der Schaltung löschen?");
  }
  // After "No" the circuit must be the same and still unmodified; asking alone is no change.
  if (!GetParam().yes) {
    EXPECT_EQ(form.Circuit().PartCount, 3);
    EXPECT_EQ(Column(0), (QStringList{"R1", "R2", "C1"}));
    EXPECT_FALSE(form.IsCircuitModified());
    return;
  }
  EXPECT_EQ(form.Circuit().PartCount, 2);
  // C1 closes the gap and moves from position 3 to 2, with no empty place left in Parts.
  EXPECT_EQ(form.Circuit().Parts[2], MakePart(TPartType::ptC, 1, 3, 0, 1e-8));
  EXPECT_EQ(Column(0), (QStringList{"R1", "C1"}));
  EXPECT_TRUE(form.IsCircuitModified());
}

INSTANTIATE_TEST_SUITE_P(Editor, DeleteTest,
                         ::testing::Values(TDeleteCase{"ButtonYes", false, true},
                                           TDeleteCase{"ButtonNo", false, false},
                                           TDeleteCase{"DeleteKeyYes", true, true},
                                           TDeleteCase{"DeleteKeyNo", true, false}),
                         [](const ::testing::TestParamInfo<TDeleteCase>& info) {
                           return info.param.name;
                         });

// Reaches the state without a selection by deleting the one part there is. In an empty list there
// is no row that could become selected in its place.
TEST_F(EditorTest, CommandsDoNothingWithoutASelectedRow) {
  TMainForm& form = StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000)});
  ClickRow("R1");
  {
    // This answerer has to be gone before the next one is set up, which must see the boxes of the
    // later commands alone.
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
  }
  ASSERT_EQ(form.Circuit().PartCount, 0);
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  TBoxAnswerer answerer;
  EXPECT_FALSE(
      WithDialog<TPartDialog>([this] { Click("btnEdit"); }, [](TDialogDriver& u) { u.Cancel(); }));
  Click("btnDel");
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_FALSE(VarValues([](TDialogDriver& u) { u.Cancel(); }));
  // The commands give up silently: neither a question nor an error message may appear.
  EXPECT_TRUE(answerer.Seen().empty());
}

// varNdx and newVarCount are what the circuit must hold after the deletion; both are 0 when the
// variable part itself went.
struct TVarDeleteCase {
  const char* name;
  const char* deleted;
  int varNdx;
  int newVarCount;
};

class VariableDeleteTest : public EditorTest,
                           public ::testing::WithParamInterface<TVarDeleteCase> {};

// VarNdx is a position in Parts, counted from 1, with 0 for none, so a deletion has to adjust it.
// R2 stands at 2: deleting R1 moves it to 1, deleting R3 leaves it at 2, and deleting R2 itself
// clears the marking together with its values.
TEST_P(VariableDeleteTest, DeletingCarriesTheVariableMarkingAlong) {
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptR, 2, 2, 3, 1000),
                 MakePart(TPartType::ptR, 3, 3, 0, 1000)});
  MakeVariable("R2", {"500", "2k"});
  ASSERT_EQ(form.Circuit().VarNdx, 2);
  ClickRow(GetParam().deleted);
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
  }
  EXPECT_EQ(form.Circuit().VarNdx, GetParam().varNdx);
  EXPECT_EQ(form.Circuit().NewVarCount, GetParam().newVarCount);
  // All parts are resistors of 1k, so here the rows stand in the order of the positions and the
  // expected column can be built from VarNdx. The list of texts counts from 0, hence the minus 1.
  QStringList values(form.Circuit().PartCount, "1,000k");
  if (GetParam().varNdx > 0) values[GetParam().varNdx - 1] = "1,000k (500,0,2,000k)";
  EXPECT_EQ(Column(1), values);
}

INSTANTIATE_TEST_SUITE_P(Editor, VariableDeleteTest,
                         ::testing::Values(TVarDeleteCase{"Before", "R1", 1, 2},
                                           TVarDeleteCase{"TheVariablePart", "R2", 0, 0},
                                           TVarDeleteCase{"After", "R3", 2, 2}),
                         [](const ::testing::TestParamInfo<TVarDeleteCase>& info) {
                           return info.param.name;
                         });

// While the list has the focus, the button follows the type of the selected part: a resistor can
// be made variable, an op-amp cannot. Rows are changed by mouse and by keys, because both must
// update the button.
TEST_F(EditorTest, VariabelFollowsTheSelectionAndTheFocus) {
  StartWith(
      {MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptOP, 1, 0, 2, 1e7, "", 3)});
  QPushButton* variabel = Child<QPushButton>("btnVar");
  ClickRow("R1");
  EXPECT_TRUE(variabel->isEnabled());
  ClickRow("OP1");
  EXPECT_FALSE(variabel->isEnabled());
  QTest::keyClick(List(), Qt::Key_Up);  // keys select rows too
  EXPECT_TRUE(variabel->isEnabled());
  QTest::keyClick(List(), Qt::Key_Down);
  EXPECT_FALSE(variabel->isEnabled());
  Field("edDescription")->setFocus();  // leaving the list: enabled with any row selected
  EXPECT_TRUE(variabel->isEnabled());
  List()->setFocus();
  // The focus goes back to the list first, so that leaving it again makes the window decide anew,
  // this time with no row selected.
  List()->clearSelection();
  Field("edDescription")->setFocus();
  EXPECT_FALSE(variabel->isEnabled());
}

// Regression: the editor's commands wrote the model's nodes back into the node fields, so that
// nodes typed but not yet taken over were lost and "Anzeigen" computed the old ones.
TEST_F(EditorTest, TypedNodesSurviveTheEditorCommands) {
  // The commands run one after the other on the same circuit. Their order matters: R1 must be
  // there for the edit and the variable values, and R2 is removed last.
  TMainForm& form = StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000),
                               MakePart(TPartType::ptR, 2, 2, 3, 1000),
                               MakePart(TPartType::ptC, 1, 3, 0, 1e-8)});
  const auto edit = [this] {
    return WithDialog<TPartDialog>(
        [this] {
          ClickRow("R1");
          Click("btnEdit");
        },
        [](TDialogDriver& u) { u.Ok(); });
  };
  const auto remove = [this] {
    ClickRow("R2");
    TBoxAnswerer answerer(TBoxAnswerer::Click("Yes"));
    Click("btnDel");
    // Exactly one question must have come; otherwise the command did not run, and the node fields
    // would prove nothing.
    return answerer.Seen().size() == 1;
  };
  const struct {
    const char* command;
    std::function<bool()> run;
  } commands[] = {{"neu", [this] { return NewPart([](TDialogDriver& u) { u.Ok(); }); }},
                  {"bearbeiten", edit},
                  {"variabel",
                   [this] {
                     // MakeVariable records its own failures, so this entry reports success to fit
                     // the common signature.
                     MakeVariable("R1", {"2k"});
                     return true;
                   }},
                  {"löschen", remove}};
  for (const auto& c : commands) {
    // Typed again before every command, so each one meets entries that the circuit has not taken
    // over yet.
    for (const auto& [field, text] : {std::pair{"edInput", "3"}, {"edOutputs", "2,3"}}) {
      Field(field)->setFocus();
      Field(field)->selectAll();
      QTest::keyClicks(Field(field), text);
    }
    ASSERT_TRUE(c.run()) << c.command;
    EXPECT_EQ(Field("edInput")->text(), "3") << c.command;
    EXPECT_EQ(Field("edOutputs")->text(), "2,3") << c.command;
  }
  // Not until here are the fields read into the circuit. The nodes found there show that the typed
  // texts were kept and can still be taken over.
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_EQ(form.Circuit().InNode, 3);
  EXPECT_EQ(form.Circuit().FormatOutputNodes(), "2,3");
}

// Follows one set of values through the dialog four times: set on R1, moved to R2, cancelled, and
// emptied. The circuit holds a single variable part, so marking another one takes the marking from
// the first.
TEST_F(EditorTest, VariableValuesGoToTheSelectedPartSortedAndMarkTheCircuitModified) {
  TMainForm& form =
      StartWith({MakePart(TPartType::ptC, 1, 2, 0, 1e-8), MakePart(TPartType::ptR, 1, 1, 2, 1000),
                 MakePart(TPartType::ptR, 2, 2, 0, 2000)});
  MakeVariable("R1", {"2k", "500", "1k"});
  // A reference, so the checks after the later commands see the circuit as it is then.
  const TCircuitState& model = form.Circuit();
  // R1 is the first row but the second part, behind C1. A VarNdx of 1 would mean that the row had
  // been taken for the position.
  EXPECT_EQ(model.VarNdx, 2);
  ASSERT_EQ(model.NewVarCount, 3);
  // Just the first NewVarCount entries are compared; those behind them are not part of the set.
  EXPECT_EQ(std::vector<double>(model.VarValues.begin(), model.VarValues.begin() + 3),
            (std::vector<double>{500, 1000, 2000}));
  EXPECT_EQ(Row("R1")->text(1), "1,000k (500,0,1,000k,2,000k)");
  EXPECT_EQ(Row("R1")->toolTip(1), Row("R1")->text(1));  // for a column too narrow for it
  EXPECT_TRUE(form.IsCircuitModified());

  // The dialog shows the circuit's values, also for another part; confirming moves the marking.
  ClickRow("R2");
  EXPECT_TRUE(VarValues([](TDialogDriver& u) {
    EXPECT_EQ(u.Cells().mid(0, 4), (QStringList{"500,0", "1,000k", "2,000k", ""}));
    EXPECT_EQ(u.Text("edName"), "R2");
    // Empty texts pass over the first two cells and leave them as they are, so the Backspace that
    // follows hits 2,000k. What stays is 500 and 1k, as the row text below confirms.
    u.TypeCells({"", ""});
    u.GridKey(Qt::Key_Backspace);  // the third value
    u.Ok();
  }));
  EXPECT_EQ(model.VarNdx, 3);
  EXPECT_EQ(Row("R2")->text(1), "2,000k (500,0,1,000k)");
  EXPECT_EQ(Row("R1")->text(1), "1,000k");

  // Cancelled, nothing changes.
  form.ClearModified();
  ClickRow("R1");
  // The cells are emptied before the cancel, so a dialog that wrote through to the circuit at once
  // would be caught here.
  EXPECT_TRUE(VarValues([](TDialogDriver& u) {
    u.Click("btnDelete");
    u.Cancel();
  }));
  EXPECT_EQ(model.VarNdx, 3);
  EXPECT_EQ(model.NewVarCount, 2);
  EXPECT_FALSE(form.IsCircuitModified());

  // All cells emptied: no variable part, no brackets.
  ClickRow("R2");
  EXPECT_TRUE(VarValues([](TDialogDriver& u) {
    u.Click("btnDelete");
    u.Ok();
  }));
  // With no values left, the marking goes too: a variable part without values must not remain.
  EXPECT_EQ(model.VarNdx, 0);
  EXPECT_EQ(model.NewVarCount, 0);
  EXPECT_EQ(Column(1), (QStringList{"1,000k", "2,000k", "10,00n"}));
  EXPECT_TRUE(form.IsCircuitModified());
}

}  // namespace

namespace {

// Two quick presses of Delete opened two nested questions about R2, and Ja to both deleted R2
// and then R3, never asked about. The second press reaches the command while the first box is
// open, before it took the keys.
TEST_F(EditorTest, DeleteReachedAgainWhileItsQuestionIsOpenAsksOnceAndDeletesThePartAsked) {
  // The answer to the first question runs the command once more and then says yes. A nested
  // question would be counted by the same answerer and give two entries instead of one.
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptR, 2, 2, 3, 2000),
                 MakePart(TPartType::ptR, 3, 3, 0, 3000)});
  ClickRow("R2");
  TBoxAnswerer answerer([&form](TMessageForm& box) {
    form.btnDelClick();
    TBoxAnswerer::Click("Yes")(box);
  });
  QTest::keyClick(List(), Qt::Key_Delete);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "R2 aus der Schaltung löschen?");
  EXPECT_EQ(Column(0), (QStringList{"R1", "R3"}));
  // The undo text names R2, so the history too holds the deletion of the part that was asked
  // about.
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig: R2 löschen");
}

// The three ways a user can reach the same command; the cases below send each through the same
// checks.
enum class TNextWay { Button, InsertKey, ContextMenu };

// knP and knN are the nodes the dialog must offer, `type` its letters, and `added` the name of the
// part after OK.
struct TNextCase {
  const char* name;
  const char* selected;  // none: no row selected
  TNextWay way;
  const char* type;
  int knP, knN;
  const char* added;
};

class NextPartTest : public EditorTest, public ::testing::WithParamInterface<TNextCase> {
 protected:
  // The menu entry is triggered directly, without opening the menu, whose contents are checked in
  // a test of their own.
  void Command(TNextWay way) {
    switch (way) {
      case TNextWay::Button: return Click("btnNext");
      case TNextWay::InsertKey: return QTest::keyClick(List(), Qt::Key_Insert);
      case TNextWay::ContextMenu: return Child<QAction>("ItemPartNext")->trigger();
    }
  }
};

// A ladder was five or six actions per part: "nächstes" gives a part like the selected one that
// goes on along its chain, so that a value and Enter are left to type.
TEST_P(NextPartTest, NextPartIsLikeTheSelectedOneAndGoesOnAlongItsChain) {
  // The new part starts at the second node of the selected one and ends at the first node not used
  // yet. Node 2 is the highest here, so R1 (1 - 2) leads to 2 and 3, and C1 (2 - 0) to 0 and 3.
  // Without a selected row the command offers the default part from 0 to 1.
  const TNextCase& c = GetParam();
  TMainForm& form =
      StartWith({MakePart(TPartType::ptR, 1, 1, 2, 1000), MakePart(TPartType::ptC, 1, 2, 0, 1e-8)});
  Activate();
  if (c.selected != nullptr) ClickRow(c.selected);
  EXPECT_TRUE(WithDialog<TPartDialog>([&] { Command(c.way); }, [&c](TDialogDriver& u) {
    EXPECT_EQ(u.Text("edTyp"), c.type);
    EXPECT_EQ(u.Get<QSpinBox>("edKnP")->value(), c.knP);
    EXPECT_EQ(u.Get<QSpinBox>("edKnN")->value(), c.knN);
    EXPECT_EQ(u.Dialog().focusWidget(), u.Field("edValue"));
    // Typed without selecting anything first: the value must already be selected when the dialog
    // opens, or the keys would add to it. In "2k2" the prefix stands in place of the decimal
    // comma, which gives 2200.
    QTest::keyClicks(u.Field("edValue"), "2k2");
    QTest::keyClick(u.Field("edValue"), Qt::Key_Return);
  }));
  ASSERT_EQ(form.Circuit().PartCount, 3);
  const TPart& added = form.Circuit().Parts[3];
  EXPECT_EQ(PartName(added), c.added);
  EXPECT_EQ(added.Value, 2200);
  EXPECT_EQ(List()->currentItem(), Row(c.added));
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), QString("&Rückgängig: ") + c.added + " hinzufügen");
  // One undo takes the part out again, so adding it was a single step.
  Child<QAction>("ItemUndo")->trigger();
  EXPECT_EQ(form.Circuit().PartCount, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, NextPartTest,
    ::testing::Values(TNextCase{"Button", "R1", TNextWay::Button, "R", 2, 3, "R2"},
                      TNextCase{"InsertKey", "C1", TNextWay::InsertKey, "C", 0, 3, "C2"},
                      TNextCase{"ContextMenu", "R1", TNextWay::ContextMenu, "R", 2, 3, "R2"},
                      TNextCase{"NoRowAsNeu", nullptr, TNextWay::Button, "R", 0, 1, "R2"}),
    [](const ::testing::TestParamInfo<TNextCase>& info) { return info.param.name; });

// Qt builds the menu of a widget with this policy from the widget's own actions, so the list of
// actions is the menu. Commands without a key give a text that ends in the separating blank.
TEST_F(EditorTest, ListMenuHoldsTheCommandsWithTheirKeys) {
  StartWith({});
  QStringList items;
  for (const QAction* action : List()->actions()) {
    items << action->text() + QLatin1Char(' ') + action->shortcut().toString();
  }
  EXPECT_EQ(items, (QStringList{"neu ", "nächstes Ins", "bearbeiten ", "löschen Del"}));
  EXPECT_EQ(List()->contextMenuPolicy(), Qt::ActionsContextMenu);
}

}  // namespace
