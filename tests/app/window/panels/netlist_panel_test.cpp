// The circuit as text in the main window: the netlist panel typed into and taken over as one
// step, its line messages, and SPICE netlists saved and loaded from the "Schaltung" menu and the
// command line.
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include "app/window/panels/netlist_panel.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_writer.h"
#include "tests/app/window/file_dialog_answerer.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"

namespace {

// A band-pass of five parts, its nodes named by words.
constexpr const char* kBandPass =
    "Bandpass von Hand\n"
    "V1 in 0 AC 1\n"
    "R1 in a 1k\n"
    "C1 a out 100n\n"
    "R2 out 0 10k\n"
    "C2 out 0 10n ; klein\n"
    "L1 out 0 100m\n"
    ".print ac v(out)\n"
    ".ac dec 125 10 100k";

// A calculation that must not fail: a message fails the test.
class TFailingSink : public TMessageSink {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    ADD_FAILURE() << caption << ": " << text;
  }
};

class NetlistPanelTest : public TWindowFixture {
 protected:
  TMainForm& StartLowPass() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    return Start("tiefpass");
  }
  bool PanelShown() { return Child<QDockWidget>("dkNetlist")->isVisible(); }
  QPlainTextEdit* Editor() { return Child<QPlainTextEdit>("edNetlist"); }
  QString Message() {
    const QLabel* label = Child<QLabel>("lbMessages");
    return label->isVisible() ? label->text() : QString();
  }
  // The names in the parts list.
  QStringList Rows() {
    QStringList rows;
    const auto* list = Child<QTreeWidget>("lvParts");
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows << list->topLevelItem(i)->text(0);
    return rows;
  }
  // "Bearbeiten | Netzliste" shows and hides the panel. The window active, so that focus
  // moves as a user's clicks move it.
  void TogglePanel() {
    Activate();
    Trigger("ItemNetlist");
  }
  // Types the text over the panel's as a user does, a new line with the Return key.
  void TypeText(const QString& text) {
    QPlainTextEdit* editor = Editor();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    for (const QChar c : text) {
      if (c == '\n') {
        QTest::keyClick(editor, Qt::Key_Return);
      } else if (c.unicode() < 0x80) {
        QTest::keyClick(editor, c.toLatin1());
      } else {  // "ä": the key of its capital letter, as a German keyboard has it
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
      }
    }
  }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
  bool CanUndo() { return Child<QAction>("ItemUndo")->isEnabled(); }
  TCircuitState State() { return Form().Circuit(); }
};

// The main path: a five-part circuit typed, Return making new lines, and F5 computes it
// just as the same netlist read in the engine; the whole text is one step of the history.
TEST_F(NetlistPanelTest, TypedCircuitIsComputedByAnzeigenAndIsOneStep) {
  TMainForm& form = Start();
  EXPECT_FALSE(PanelShown());
  TogglePanel();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Child<QDockWidget>("dkNetlist")->windowTitle(), "Netzliste");
  const TCircuitState before = State();
  TypeText(kBandPass);
  EXPECT_EQ(Editor()->toPlainText(), kBandPass);
  EXPECT_FALSE(form.Calculated());  // Return made lines, it did not run "Anzeigen"
  QTest::keyClick(Editor(), Qt::Key_F5);
  ASSERT_TRUE(form.Calculated());

  const TNetlistRead read = ReadNetlist(kBandPass, NewCircuitState());
  ASSERT_TRUE(read.Errors.empty());
  auto expected = std::make_unique<TCircuitModel>();
  static_cast<TCircuitState&>(*expected) = read.Circuit;
  TFailingSink sink;
  ASSERT_TRUE(Calculate(*expected, sink));
  EXPECT_EQ(State(), read.Circuit);
  EXPECT_EQ(static_cast<const TCircuitState&>(*form.Results()),
            static_cast<const TCircuitState&>(*expected));
  EXPECT_EQ(form.Results()->Real[0].Data, expected->Real[0].Data);
  EXPECT_EQ(form.Results()->Imag[0].Data, expected->Imag[0].Data);

  // The controls show the circuit, and the panel its own text with the words' numbers.
  EXPECT_EQ(Rows(), (QStringList{"R1", "R2", "L1", "C1", "C2"}));
  EXPECT_EQ(Field("edDescription")->text(), "Bandpass von Hand");
  EXPECT_EQ(Field("edOutputs")->text(), "3");
  EXPECT_EQ(Editor()->toPlainText().toStdString(), NetlistText(read.Circuit));
  EXPECT_EQ(Message(), "Knotennummern: in = 1, a = 2, out = 3");
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig: Netzliste");

  // The automatic scales keep the ranges of the calculation through undo and redo.
  const auto withShownRanges = [this](TCircuitState state) {
    for (TScale TCircuitState::*scale : {&TCircuitState::ScAmpl, &TCircuitState::ScPhase,
                                         &TCircuitState::ScReal, &TCircuitState::ScImag}) {
      (state.*scale).SBeg = (State().*scale).SBeg;
      (state.*scale).SEnd = (State().*scale).SEnd;
    }
    return state;
  };
  Trigger("ItemUndo");
  EXPECT_EQ(State(), withShownRanges(before));
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(Editor()->toPlainText().toStdString(), NetlistText(before));
  EXPECT_FALSE(CanUndo());
  Trigger("ItemRedo");
  EXPECT_EQ(State(), withShownRanges(read.Circuit));
}

// A line that cannot be read is marked with its message and the circuit stays as it was, its
// history too; the corrected text is taken over and the marks go.
TEST_F(NetlistPanelTest, UnreadableLineIsMarkedAndChangesNothing) {
  StartLowPass();
  TogglePanel();
  const TCircuitState before = State();
  const QString lowPass = Editor()->toPlainText();
  TypeText(lowPass + "R2 2 30 1k\nC2 2 0 1n");
  Click("btnApply");
  EXPECT_EQ(Message(), "Zeile 7: Knoten 30 liegt über 25.");
  const QList<QTextEdit::ExtraSelection> marks = Editor()->extraSelections();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].cursor.blockNumber(), 6);
  EXPECT_EQ(State(), before);
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(Rows().size(), 2);

  // Neither closing the panel nor "Anzeigen" takes it; "Anzeigen" shows the panel again.
  TogglePanel();
  EXPECT_FALSE(PanelShown());
  TBoxAnswerer boxes;
  QTest::mouseClick(Child<QToolButton>("btnShow"), Qt::LeftButton);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Message(), "Zeile 7: Knoten 30 liegt über 25.");
  EXPECT_EQ(State(), before);

  TypeText(lowPass + "R2 2 3 1k\nC2 3 0 1n");
  Click("btnApply");
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(Editor()->extraSelections().isEmpty());
  EXPECT_EQ(State().PartCount, 4);
  EXPECT_TRUE(CanUndo());
}

// Whatever changes the circuit, the text follows; closing the panel takes an edited text over,
// and "Verwerfen" gives an edit up.
TEST_F(NetlistPanelTest, PartsListAndTextShowTheSameCircuit) {
  TMainForm& form = StartLowPass();
  TogglePanel();
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    auto* list = Child<QTreeWidget>("lvParts");
    list->setCurrentItem(list->topLevelItem(0));
    Click("btnDel");
  }
  EXPECT_EQ(Editor()->toPlainText().toStdString(), NetlistText(form.Circuit()));
  EXPECT_EQ(Editor()->toPlainText().count("R1 "), 0);
  Trigger("ItemUndo");
  EXPECT_EQ(Editor()->toPlainText().toStdString(), NetlistText(form.Circuit()));
  EXPECT_EQ(Editor()->toPlainText().count("R1 1 2 1k"), 1);

  Activate();  // again after the question
  TypeText(Editor()->toPlainText().replace("1k", "2.2k"));
  Click("btnDiscard");
  EXPECT_EQ(Editor()->toPlainText().toStdString(), NetlistText(form.Circuit()));
  EXPECT_EQ(form.Circuit().Parts[1].Value, 1000);

  TypeText(Editor()->toPlainText().replace("1k", "2.2k"));
  TogglePanel();
  EXPECT_EQ(form.Circuit().Parts[1].Value, 2200);
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig: Netzliste");
}

// A text typed but not taken over is an edit: "Neu" takes it over and asks to save it, and a
// text that cannot be read stops "Neu" with its message.
TEST_F(NetlistPanelTest, NewCircuitAsksForATypedText) {
  TMainForm& form = StartLowPass();
  TogglePanel();
  TypeText(Editor()->toPlainText().replace("1k", "2.2k"));
  {
    TBoxAnswerer cancel(TBoxAnswerer::Click("Cancel"));
    Trigger("ItemNew");
    ASSERT_EQ(cancel.Seen().size(), 1u);
    EXPECT_EQ(cancel.Seen()[0].text, "Schaltung speichern?");
  }
  EXPECT_EQ(form.Circuit().Parts[1].Value, 2200);

  TypeText(Editor()->toPlainText() + "R2 2 30 1k");
  TBoxAnswerer none(TBoxAnswerer::Nobody());
  Trigger("ItemNew");
  none.HandlePendingEvents();
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(Message(), "Zeile 7: Knoten 30 liegt über 25.");
  EXPECT_EQ(form.Circuit().PartCount, 2);
  EXPECT_EQ(form.SchName(), (Documents() / "tiefpass.nwd").string());
}

// Entries typed but not yet taken over stay as typed where the text changes neither the nodes
// nor the range.
TEST_F(NetlistPanelTest, TakingTheTextKeepsEntriesItDoesNotChange) {
  StartLowPass();
  Field("edAmFrom")->setText("-80");
  Field("edOutputs")->setText("2,1");
  TogglePanel();
  TypeText(Editor()->toPlainText().replace("100n", "220n"));
  Click("btnApply");
  EXPECT_EQ(State().Parts[2].Value, 220E-9);
  EXPECT_EQ(Field("edAmFrom")->text(), "-80");
  EXPECT_EQ(Field("edOutputs")->text(), "2,1");

  TypeText(Editor()->toPlainText().replace("* Ausgänge: 2", "* Ausgänge: 1").replace("10 100k", "20 20k"));
  Click("btnApply");
  EXPECT_EQ(Field("edOutputs")->text(), "1");
  EXPECT_EQ(Field("edFrTo")->text(), "20,00k");
  EXPECT_EQ(Field("edAmFrom")->text(), "-80");
}

TEST_F(NetlistPanelTest, SavesTheCircuitAsASpiceNetlist) {
  TMainForm& form = StartLowPass();
  TFileDialogAnswerer dialogs({"netz"});
  Trigger("ItemSpiceSave");
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].title, "SPICE-Netzliste speichern");
  EXPECT_EQ(dialogs.Seen()[0].fileName, "tiefpass");
  EXPECT_EQ(dialogs.Seen()[0].filters,
            (QStringList{"SPICE-Netzlisten (*.cir *.sp *.net)", "alle (*)"}));
  EXPECT_EQ(ReadBytes(Documents() / "netz.cir"), SpiceNetlist(form.Circuit(), "netz-ac.txt"));
  EXPECT_FALSE(form.IsCircuitModified());
}

// A netlist is loaded as a new circuit that is in no circuit file yet: the outputs it does not
// name are asked for, and the words' numbers are shown on the panel.
TEST_F(NetlistPanelTest, LoadsANetlistAsANewCircuit) {
  TMainForm& form = StartLowPass();
  WriteText(Documents() / "rc.cir", "RC\nVin in 0 AC 1\nR1 in out 1k\nC1 out 0 100n\n");
  TFileDialogAnswerer dialogs({QString::fromStdString((Documents() / "rc.cir").string())});
  TPendingAnswer outputs = AnswerNextModal<QInputDialog>([](QInputDialog* input) {
    EXPECT_EQ(input->labelText(),
              "Die Netzliste nennt keine Ausgänge.\nAusgänge (Knoten, durch Komma getrennt):\n"
              "Knotennummern: in = 1, out = 2");
    QTest::keyClicks(input->findChild<QLineEdit*>(), "2");
    QTest::keyClick(input->findChild<QLineEdit*>(), Qt::Key_Return);
  });
  Trigger("ItemSpiceLoad");
  ASSERT_EQ(dialogs.Seen().size(), 1u);
  EXPECT_EQ(dialogs.Seen()[0].title, "SPICE-Netzliste laden");
  EXPECT_EQ(form.Circuit().Description, "RC");
  EXPECT_EQ(form.Circuit().OutNodes[1], 2);
  EXPECT_TRUE(form.Calculated());
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]*");
  EXPECT_TRUE(form.IsCircuitModified());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Message(), "Knotennummern: in = 1, out = 2");
}

// A netlist with lines the program cannot represent is refused with every line listed, and the
// open circuit stays; so does it when the outputs are not given.
TEST_F(NetlistPanelTest, RefusedNetlistLeavesTheOpenCircuit) {
  TMainForm& form = StartLowPass();
  const TCircuitState before = State();
  const fs::path bad = Documents() / "bad.sp";
  WriteText(bad, "Fehler\nV1 1 0 AC 1\nQ1 1 2 0 bc547\nR1 1 40 1k\n");
  TBoxAnswerer boxes;
  {
    TFileDialogAnswerer dialogs({QString::fromStdString(bad.string())});
    Trigger("ItemSpiceLoad");
  }
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text.toStdString(),
            "Die Netzliste " + bad.string() +
                " kann nicht geladen werden:\nZeile 3: Der Transistor Q1 kann Tarvolin nicht "
                "darstellen (nur R, L, C, Operationsverstärker und eine Spannungsquelle).\n"
                "Zeile 4: Knoten 40 liegt über 25.");
  EXPECT_EQ(State(), before);
  EXPECT_EQ(form.SchName(), (Documents() / "tiefpass.nwd").string());

  WriteText(Documents() / "rc.net", "RC\nVin 1 0 AC 1\nR1 1 2 1k\nC1 2 0 100n\n");
  TPendingAnswer cancel = AnswerNextModal<QInputDialog>([](QInputDialog* input) { input->reject(); });
  {
    TFileDialogAnswerer dialogs({QString::fromStdString((Documents() / "rc.net").string())});
    Trigger("ItemSpiceLoad");
  }
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(form.Calculated());
}

// Select all, type a word, click the parts list: the word became the circuit, without a part
// and without a question. A text that removes every part, or more than half of them, is taken
// only when the user agrees; "Nein" keeps it in the panel untaken, leaving it again asks no
// more, and "Übernehmen" asks again.
TEST_F(NetlistPanelTest, TextRemovingMostPartsIsTakenOnlyWhenConfirmed) {
  WriteText(Documents() / "hand.cir", kBandPass);
  Start("hand.cir");
  TogglePanel();
  const TCircuitState before = State();
  ASSERT_EQ(before.PartCount, 5);
  const auto clickPartsList = [this] {
    auto* list = Child<QTreeWidget>("lvParts");
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
  };
  TypeText("x");
  {
    TBoxAnswerer no(TBoxAnswerer::Click("No"));
    clickPartsList();
    no.HandlePendingEvents();
    ASSERT_EQ(no.Seen().size(), 1u);
    EXPECT_EQ(no.Seen()[0].text, "Die Netzliste entfernt 5 von 5 Bauteilen. Übernehmen?");
    Activate();
    Editor()->setFocus();
    clickPartsList();
    no.HandlePendingEvents();
    EXPECT_EQ(no.Seen().size(), 1u);
  }
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Rows().size(), 5);
  EXPECT_EQ(Editor()->toPlainText(), "x");
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    Click("btnApply");
    EXPECT_EQ(yes.Seen().size(), 1u);
  }
  EXPECT_EQ(State().PartCount, 0);
  EXPECT_EQ(State().Description, "x");
  Trigger("ItemUndo");
  EXPECT_EQ(State().PartCount, 5);

  // Two of five go without a question.
  Activate();
  TypeText(QString(kBandPass).remove("R2 out 0 10k\n").remove("L1 out 0 100m\n"));
  TBoxAnswerer none(TBoxAnswerer::Nobody());
  Click("btnApply");
  none.HandlePendingEvents();
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(State().PartCount, 3);
}

// A netlist of a hundred faulty lines: the box lists a screenful of them and counts the rest,
// and so does the panel below a text typed with them.
TEST_F(NetlistPanelTest, ManyFaultyLinesShowAScreenfulAndACount) {
  StartLowPass();
  QString text = "Fehler\n";
  for (int i = 1; i <= 100; ++i) text += QString("R%1 1 2 x\n").arg(i);
  const fs::path bad = Documents() / "viele.cir";
  WriteText(bad, text.toStdString());
  QStringList expected;
  for (int line = 2; line <= 31; ++line) expected << QString("Zeile %1: „x“ ist kein Wert.").arg(line);
  expected << "… und 70 weitere Zeilen";
  TBoxAnswerer boxes;
  {
    TFileDialogAnswerer dialogs({QString::fromStdString(bad.string())});
    Trigger("ItemSpiceLoad");
  }
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, "Die Netzliste " + QString::fromStdString(bad.string()) +
                                      " kann nicht geladen werden:\n" + expected.join('\n'));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(boxes.Seen()[0].geometry.height(), screen.height());

  TogglePanel();
  TypeText(text.chopped(1));
  Click("btnApply");
  EXPECT_EQ(Message(), expected.join('\n'));
  EXPECT_EQ(Editor()->extraSelections().size(), 100);
}

// A netlist named on the command line is loaded as the menu loads it.
TEST_F(NetlistPanelTest, CommandLineLoadsANetlist) {
  WriteText(Documents() / "hand.cir", kBandPass);
  TMainForm& form = Start("hand.cir");
  EXPECT_EQ(form.Circuit().Description, "Bandpass von Hand");
  EXPECT_EQ(form.Circuit().PartCount, 5);
  EXPECT_TRUE(form.Calculated());
  EXPECT_EQ(form.SchName(), "");
}

}  // namespace
