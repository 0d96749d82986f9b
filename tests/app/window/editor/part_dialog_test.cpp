// The part dialog: the controls of each type, the part in and out, the checks on OK.
#include "app/window/editor/part_dialog.h"

#include <QStyleOptionSpinBox>

#include "tests/app/window/dialog_driver.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"
#include "tests/support/separator_guard.h"

namespace {

// Opens the dialog directly on a part, without a main window. Run sets up the answer, calls
// Execute and hands back its result; the tests then look at the part, which Execute changes in
// place after an accepted OK and otherwise leaves alone.
class PartDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog on the part and lets `answer` work it; returns Execute's result.
  bool Run(TPart& part, std::function<void(TDialogDriver&)> answer,
           TPartDialog::TNumbering numbering = {}) {
    // Set up before Execute, which does not return until the dialog is closed. An answer must
    // therefore end in OK, Cancel or another way out, and after a refused OK it has to cancel.
    AnswerNextModal<TPartDialog>([answer](TPartDialog& d) {
      TDialogDriver driver(d);
      answer(driver);
    });
    return dialog_.Execute(part, std::move(numbering));
  }

  // Declared before the dialog, so the decimal comma is in force while the dialog is built and
  // until it is gone. The expected texts such as "4,700k" depend on it.
  TSeparatorGuard comma_{','};
  // One dialog serves all runs of a test, so anything that an earlier run leaves behind in the
  // controls would show in the next.
  TPartDialog dialog_;
};

// All texts are what the dialog must show once the type is picked; `value` is the default value
// for that type.
struct TTypeCase {
  const char* name;
  TPartType type;
  const char* letters;
  const char* valueLabel;
  const char* unit;
  const char* value;
  const char* knP;
  const char* knN;
};

class TypeControlsTest : public PartDialogTest, public ::testing::WithParamInterface<TTypeCase> {};

// Checks that a pick replaces what was typed by the defaults of the new type and switches the
// fields that only the op-amp has.
TEST_P(TypeControlsTest, PickingTheTypeSetsItsControls) {
  const TTypeCase& c = GetParam();
  const bool op = c.type == TPartType::ptOP;
  // Start from another type, so that the pick changes it.
  TPart part = MakePart(op ? TPartType::ptR : TPartType::ptOP, 4, 1, 2, 5, "", 7);
  const TPart before = part;
  EXPECT_FALSE(Run(part, [&](TDialogDriver& u) {
    // Taken before the pick: showing or hiding the op-amp's fields must not change the size of the
    // dialog.
    const QSize size = u.Dialog().size();
    // Entries that differ from every default, so that fields left alone by the pick would be
    // noticed.
    u.Type("edValue", "123");
    u.Type("edFreq", "55");
    u.PickType(c.type);
    EXPECT_EQ(u.Text("edTyp"), c.letters);
    EXPECT_EQ(u.Text("lbValue"), c.valueLabel);
    EXPECT_EQ(u.Text("lbUnits"), c.unit);
    EXPECT_EQ(u.Text("edValue"), c.value);
    EXPECT_EQ(u.Text("lbKnP"), c.knP);
    EXPECT_EQ(u.Text("lbKnN"), c.knN);
    // Gain frequency and output node belong to the op-amp alone; labels and unit must go together
    // with their fields.
    for (const char* name : {"lbFreq", "edFreq", "lbFreqUn", "lbKnO", "edKnO"}) {
      EXPECT_EQ(u.Get<QWidget>(name)->isVisible(), op) << name;
    }
    if (op) {
      EXPECT_EQ(u.Text("edFreq"), "20");
    }
    // The hidden output is 0; the op-amp's output keeps the part's.
    EXPECT_EQ(u.Get<QSpinBox>("edKnO")->value(), op ? 7 : 0);
    EXPECT_EQ(u.Dialog().size(), size);
    u.Cancel();
  }));
  // The pick changed type, value and controls, yet after the cancel the part has to be the same in
  // all its fields.
  EXPECT_EQ(part, before);
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, TypeControlsTest,
    ::testing::Values(TTypeCase{"Widerstand", TPartType::ptR, "R", "Wert:", "Ohm", "1k",
                                "Anschluss 1:", "Anschluss 2:"},
                      TTypeCase{"Spule", TPartType::ptL, "L", "Wert:", "H", "10m",
                                "Anschluss 1:", "Anschluss 2:"},
                      TTypeCase{"Kondensator", TPartType::ptC, "C", "Wert:", "F", "10n",
                                "Anschluss 1:", "Anschluss 2:"},
                      TTypeCase{"Operationsverstaerker", TPartType::ptOP, "OP", "Verst.:", "",
                                "10M", "+ Eingang:", "- Eingang:"}),
    [](const ::testing::TestParamInfo<TTypeCase>& info) { return info.param.name; });

// Changes every field it has checked, so a field that is shown but not read back, or read into the
// wrong member, makes the final comparison fail.
TEST_F(PartDialogTest, ShowsThePartAndGivesTheFieldsBackOnOk) {
  TPart part = MakePart(TPartType::ptOP, 3, 1, 2, 1e7, "Buffer", 3);
  part.Freq = 20;
  EXPECT_TRUE(Run(part, [](TDialogDriver& u) {
    EXPECT_EQ(u.Dialog().focusWidget(), u.Field("edValue"));
    EXPECT_EQ(u.Text("edTyp"), "OP");
    EXPECT_EQ(u.Get<QSpinBox>("edNumber")->value(), 3);
    EXPECT_EQ(u.Text("edDesc"), "Buffer");
    EXPECT_EQ(u.Text("edValue"), "10,00M");
    EXPECT_EQ(u.Text("edFreq"), "20,0");
    EXPECT_EQ(u.Get<QSpinBox>("edKnP")->value(), 1);
    EXPECT_EQ(u.Get<QSpinBox>("edKnN")->value(), 2);
    EXPECT_EQ(u.Get<QSpinBox>("edKnO")->value(), 3);
    // One step up from 3 gives 4. The key works because no numbering was passed; with one, the
    // field is read-only.
    QTest::keyClick(u.Get<QSpinBox>("edNumber"), Qt::Key_Up);
    u.Type("edDesc", "TL071");
    u.Type("edValue", "200k");
    u.Type("edFreq", "5");
    u.StepTo("edKnP", 0);
    u.StepTo("edKnN", 4);
    u.StepTo("edKnO", 5);
    u.Ok();
  }));
  TPart expected = MakePart(TPartType::ptOP, 4, 0, 4, 200000, "TL071", 5);
  expected.Freq = 5;
  EXPECT_EQ(part, expected);
}

// A capacitor has no use for Freq and KnO, but the part may hold values there. The hidden fields
// show something else, so reading them on OK would overwrite 55 and 9.
TEST_F(PartDialogTest, OtherTypesKeepTheirFrequencyAndHiddenOutput) {
  TPart part = MakePart(TPartType::ptC, 2, 1, 0, 1e-8, "", 9);
  part.Freq = 55;
  EXPECT_TRUE(Run(part, [](TDialogDriver& u) {
    u.Type("edFreq", "7");  // hidden, not read
    u.Ok();
  }));
  EXPECT_EQ(part.Freq, 55);
  EXPECT_EQ(part.KnO, 9);
  EXPECT_EQ(part.Value, 1e-8);
}

// Type, value and node are changed before each way out, so that a part written to early would
// differ. Each round begins with a fresh part.
TEST_F(PartDialogTest, EveryWayOutButOkLeavesThePartUntouched) {
  const std::function<void(TDialogDriver&)> ways[] = {
      [](TDialogDriver& u) { u.Cancel(); },
      [](TDialogDriver& u) { QTest::keyClick(u.Field("edValue"), Qt::Key_Escape); },
      [](TDialogDriver& u) { u.Dialog().close(); },
  };
  for (const auto& way : ways) {
    TPart part = MakePart(TPartType::ptR, 1, 1, 2, 1000);
    EXPECT_FALSE(Run(part, [&way](TDialogDriver& u) {
      u.PickType(TPartType::ptL);
      u.Type("edValue", "5m");
      u.StepTo("edKnP", 3);
      way(u);
    }));
    EXPECT_EQ(part, MakePart(TPartType::ptR, 1, 1, 2, 1000));
  }
}

// `edit` changes at most one field, so the other numbers must come through exactly although the
// fields show fewer digits.
struct TUntouchedCase {
  const char* name;
  TPartType type;
  double value;  // both with more digits than the fields show
  double freq;
  std::function<void(TDialogDriver&)> edit;  // what the user changes before OK
  double expectedValue;
};
// GoogleTest finds this function by the type of its argument and prints the name of the case in
// its messages instead of the raw bytes of the struct.
void PrintTo(const TUntouchedCase& c, std::ostream* os) { *os << c.name; }

class UntouchedValueTest : public PartDialogTest,
                           public ::testing::WithParamInterface<TUntouchedCase> {};

// Regression: OK read the shown texts back, so 4,7123k became 4,712k and an f(g) of 12,345
// became 12,3. A field left as shown keeps the part's exact number; a changed one is read.
TEST_P(UntouchedValueTest, OkCutTheValueToTheShownDigits) {
  const TUntouchedCase& c = GetParam();
  TPart part = MakePart(c.type, 1, 1, 2, c.value, "", 3);
  part.Freq = c.freq;
  EXPECT_TRUE(Run(part, [&c](TDialogDriver& u) {
    c.edit(u);
    u.Ok();
  }));
  // Compared without tolerance, because a rounding to the shown digits is just what must not
  // happen. In the case with a new gain the value becomes 200000 while Freq stays 12.345: each
  // field is judged by itself.
  EXPECT_EQ(part.Value, c.expectedValue);
  EXPECT_EQ(part.Freq, c.freq);
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, UntouchedValueTest,
    ::testing::Values(
        TUntouchedCase{"ResistorOkAtOnce", TPartType::ptR, 4712.3, 20, [](TDialogDriver&) {},
                       4712.3},
        TUntouchedCase{"CapacitorWithNewDescription", TPartType::ptC, 1.23456e-9, 20,
                       [](TDialogDriver& u) { u.Type("edDesc", "Koppel-C"); }, 1.23456e-9},
        TUntouchedCase{"OpAmpWithNewNodes", TPartType::ptOP, 123456.7, 12.345,
                       [](TDialogDriver& u) { u.StepTo("edKnO", 4); }, 123456.7},
        TUntouchedCase{"OpAmpWithNewGain", TPartType::ptOP, 123456.7, 12.345,
                       [](TDialogDriver& u) { u.Type("edValue", "200k"); }, 200000}),
    TCaseName());

// `value` counts for accepted cases alone. Which member it is compared with follows from `field`.
struct TEntryCase {
  const char* name;
  TPartType type;
  const char* field;
  const char* text;
  double value;         // the part's Value or Freq after OK
  const char* refused;  // the field that gets the focus; empty when accepted
};

class EntryTest : public PartDialogTest, public ::testing::WithParamInterface<TEntryCase> {};

// An empty text is accepted as 0 and a blank before the prefix is allowed, while "10x" and a point
// under the decimal comma are refused. "abc" in the frequency of a resistor passes, since that
// field is hidden and not checked.
TEST_P(EntryTest, ValueTextsAreCheckedOnOk) {
  const TEntryCase& c = GetParam();
  TPart part = MakePart(c.type, 1, 1, 2, 1000);
  const TPart before = part;
  TBoxAnswerer answerer;
  const bool refused = *c.refused != '\0';
  const bool ok = Run(part, [&](TDialogDriver& u) {
    u.Type(c.field, c.text);
    u.Ok();
    if (!refused) return;
    // A refused OK leaves the dialog open with the focus on the field concerned, ready for
    // correction. The cancel below is what lets Execute return.
    EXPECT_TRUE(u.Dialog().isVisible());
    EXPECT_EQ(u.Dialog().focusWidget(), u.Field(c.refused));
    u.Cancel();
  });
  EXPECT_EQ(ok, !refused);
  if (refused) {
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Fehler");
    EXPECT_EQ(answerer.Seen()[0].text,
              "Fehler bei Werteangabe!\nWert: Zahl mit Vorsatz f p n µ m k M G T, z. B. 4,7k");
    EXPECT_EQ(part, before);
    return;
  }
  EXPECT_TRUE(answerer.Seen().empty());
  // The field name is turned into a string because comparing two C strings with == would compare
  // addresses. For the hidden frequency the expected 20 is what the part already had.
  EXPECT_EQ(std::string(c.field) == "edFreq" ? part.Freq : part.Value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, EntryTest,
    ::testing::Values(
        TEntryCase{"EmptyValueIsZero", TPartType::ptR, "edValue", "", 0, ""},
        TEntryCase{"PrefixedValue", TPartType::ptC, "edValue", "4,7 n", 4.7e-9, ""},
        TEntryCase{"BadValue", TPartType::ptR, "edValue", "10x", 0, "edValue"},
        TEntryCase{"PointInGermanSettings", TPartType::ptL, "edValue", "4.7m", 0, "edValue"},
        TEntryCase{"BadFrequency", TPartType::ptOP, "edFreq", "abc", 0, "edFreq"},
        TEntryCase{"FrequencyOfOpAmp", TPartType::ptOP, "edFreq", "1k", 1000, ""},
        TEntryCase{"HiddenFrequencyNotChecked", TPartType::ptR, "edFreq", "abc", 20, ""}),
    [](const ::testing::TestParamInfo<TEntryCase>& info) { return info.param.name; });

// For a refused text `tol` is not looked at; the part must then equal its state before the dialog.
struct TToleranceCase {
  const char* name;
  TPartType type;
  const char* field;
  const char* text;
  double tol;      // the part's Tol or FreqTol (by the field) after OK
  bool refused;
};

class ToleranceTest : public PartDialogTest,
                      public ::testing::WithParamInterface<TToleranceCase> {};

// The tolerance fields show the part's own tolerance (empty: its type's default) and take it back
// on OK; a text that is no tolerance keeps the dialog open with its message.
TEST_P(ToleranceTest, ToleranceTextsAreShownAndCheckedOnOk) {
  const TToleranceCase& c = GetParam();
  TPart part = MakePart(c.type, 1, 1, 2, 1000);
  // With a tolerance of its own in one field and none in the other, both ways of showing it are
  // covered: "3" and an empty text.
  part.Tol = 3;
  const TPart before = part;
  TBoxAnswerer answerer;
  const bool ok = Run(part, [&](TDialogDriver& u) {
    EXPECT_EQ(u.Text("edTol"), "3");
    EXPECT_EQ(u.Text("edFreqTol"), "");
    u.Type(c.field, c.text);
    u.Ok();
    if (!c.refused) return;
    EXPECT_EQ(u.Dialog().focusWidget(), u.Field(c.field));
    u.Cancel();
  });
  EXPECT_EQ(ok, !c.refused);
  if (c.refused) {
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text,
              "Toleranz: 0 bis 99 %; ein leeres Feld nimmt den Standardwert des Bauteiltyps.");
    EXPECT_EQ(part, before);
    return;
  }
  EXPECT_TRUE(answerer.Seen().empty());
  // Picks the member that belongs to the typed field. The resistor's hidden frequency tolerance
  // stays at kTypeTolerance although 7 was typed into it.
  const bool freq = std::string(c.field) == "edFreqTol";
  EXPECT_EQ(freq ? part.FreqTol : part.Tol, c.tol);
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, ToleranceTest,
    ::testing::Values(
        TToleranceCase{"OwnTolerance", TPartType::ptR, "edTol", "2,5", 2.5, false},
        TToleranceCase{"EmptyIsTheTypesDefault", TPartType::ptC, "edTol", "", kTypeTolerance,
                       false},
        TToleranceCase{"Zero", TPartType::ptL, "edTol", "0", 0, false},
        TToleranceCase{"HundredPercent", TPartType::ptR, "edTol", "100", 0, true},
        TToleranceCase{"Negative", TPartType::ptR, "edTol", "-1", 0, true},
        TToleranceCase{"NoNumber", TPartType::ptOP, "edTol", "5x", 0, true},
        TToleranceCase{"FrequencyOfOpAmp", TPartType::ptOP, "edFreqTol", "20", 20, false},
        TToleranceCase{"BadFrequencyOfOpAmp", TPartType::ptOP, "edFreqTol", "abc", 0, true},
        TToleranceCase{"HiddenFrequencyNotKept", TPartType::ptR, "edFreqTol", "7",
                       kTypeTolerance, false}),
    [](const ::testing::TestParamInfo<TToleranceCase>& info) { return info.param.name; });

// p, n and o are the nodes set in the dialog: first connection, second connection and output.
struct TNodeCase {
  const char* name;
  TPartType type;
  int p, n, o;
  bool accepted;
};

class NodeTest : public PartDialogTest, public ::testing::WithParamInterface<TNodeCase> {};

// Just the two connections are compared with each other. An op-amp with inputs 1 and 2 may have
// its output on 2 as well, which is ordinary feedback, but equal inputs are refused, and so is a
// resistor from 0 to 0.
TEST_P(NodeTest, FirstAndSecondConnectionMustDiffer) {
  const TNodeCase& c = GetParam();
  TPart part = MakePart(c.type, 1, 5, 6, 1000, "", 7);
  TBoxAnswerer answerer;
  const bool ok = Run(part, [&](TDialogDriver& u) {
    u.StepTo("edKnP", c.p);
    u.StepTo("edKnN", c.n);
    // The other types hide the output field, so it is stepped for the op-amp alone.
    if (c.type == TPartType::ptOP) u.StepTo("edKnO", c.o);
    u.Ok();
    // An accepted OK has closed the dialog already; a refused one leaves it open, and the run
    // could not end without this.
    if (!c.accepted) u.Cancel();
  });
  EXPECT_EQ(ok, c.accepted);
  if (c.accepted) {
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(std::tuple(part.KnP, part.KnN), std::tuple(c.p, c.n));
    return;
  }
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Fehler");
  EXPECT_EQ(answerer.Seen()[0].text, "Mehrfachverwendung von Knoten!");
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, NodeTest,
    ::testing::Values(TNodeCase{"BothZero", TPartType::ptR, 0, 0, 0, false},
                      TNodeCase{"OpAmpInputsEqual", TPartType::ptOP, 2, 2, 3, false},
                      TNodeCase{"OpAmpOutputEqualToInput", TPartType::ptOP, 1, 2, 2, true},
                      TNodeCase{"Different", TPartType::ptL, 25, 0, 0, true}),
    [](const ::testing::TestParamInfo<TNodeCase>& info) { return info.param.name; });

// The nodes are typed or stepped by their arrows, which stay within 0 to 25; a number beyond is
// kept as typed for the check on OK (cutting it silently made 30 a 3), and a field left empty
// goes back to its number when the focus leaves it.
TEST_F(PartDialogTest, NodesAreTypedOrSteppedWithinZeroTo25) {
  // The first field goes 30, 25, 24, 23 and by its arrow to 24: one step down from a number beyond
  // the range lands on its upper end, not on 29. The second goes from 24 to 25 and stays there on
  // the next step up, then takes the typed 12.
  TPart part = MakePart(TPartType::ptR, 1, 0, 24, 1000);
  const auto retype = [](QSpinBox* node, const QString& text) {
    node->setFocus();
    node->selectAll();
    QTest::keyClicks(node, text);
  };
  EXPECT_TRUE(Run(part, [&](TDialogDriver& u) {
    QSpinBox* first = u.Get<QSpinBox>("edKnP");
    retype(first, "30");
    EXPECT_EQ(first->value(), 30);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(first->value(), 25);
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(first->value(), 23);
    // The arrows are drawn by the style and are no widgets, so the style has to be asked where the
    // upper one lies.
    QStyleOptionSpinBox option;
    option.initFrom(first);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up =
        first->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, first);
    QTest::mouseClick(first, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(first->value(), 24);
    QSpinBox* second = u.Get<QSpinBox>("edKnN");
    QTest::keyClick(second, Qt::Key_Up);
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_EQ(second->value(), 25);
    retype(second, "12");
    u.Ok();
  }));
  EXPECT_EQ(std::tuple(part.KnP, part.KnN), std::tuple(24, 12));

  // The second run starts from the 24 and 12 of the first. An emptied field must give 24 again on
  // OK and raise no message.
  TBoxAnswerer answerer;
  EXPECT_TRUE(Run(part, [&](TDialogDriver& u) {
    QSpinBox* first = u.Get<QSpinBox>("edKnP");
    retype(first, "");
    // Typing an empty text sends no key and leaves the number selected; this key is what empties
    // the field.
    QTest::keyClick(first, Qt::Key_Backspace);
    u.Ok();
  }));
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(std::tuple(part.KnP, part.KnN), std::tuple(24, 12));
}

// `typed` goes into `field` in place of its number, while the other nodes keep the 5, 6 and 7 of
// the part.
struct TNodeRefusalCase {
  const char* name;
  TPartType type;
  const char* field;
  const char* typed;
  const char* message;
};

class NodeRefusalTest : public PartDialogTest,
                        public ::testing::WithParamInterface<TNodeRefusalCase> {};

// A node above 25 was cut silently (26 became 2): it is refused by name, and as for a node used
// twice, the field concerned gets the focus with its number selected.
TEST_P(NodeRefusalTest, RefusedNodeIsNamedAndItsFieldGetsTheFocus) {
  // Covers both reasons for a refusal with the same checks. In the last case the first node is 5,
  // so typing 5 into the second makes them equal, and the focus goes to the second field, where
  // the change was made.
  const TNodeRefusalCase& c = GetParam();
  TPart part = MakePart(c.type, 1, 5, 6, 1000, "", 7);
  const TPart before = part;
  TBoxAnswerer answerer;
  EXPECT_FALSE(Run(part, [&](TDialogDriver& u) {
    QSpinBox* field = u.Get<QSpinBox>(c.field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, c.typed);
    u.Ok();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, c.message);
    EXPECT_EQ(u.Dialog().focusWidget(), field);
    // The spin box keeps its text in a line edit of its own, so the selection is read there. With
    // the number selected, the next key replaces it.
    EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(), c.typed);
    u.Cancel();
  }));
  EXPECT_EQ(part, before);
}

INSTANTIATE_TEST_SUITE_P(
    PartDialog, NodeRefusalTest,
    ::testing::Values(
        TNodeRefusalCase{"FirstAbove25", TPartType::ptR, "edKnP", "26", "Knoten: 0 bis 25"},
        TNodeRefusalCase{"ThreeDigits", TPartType::ptC, "edKnN", "100", "Knoten: 0 bis 25"},
        TNodeRefusalCase{"OpAmpOutput", TPartType::ptOP, "edKnO", "99", "Knoten: 0 bis 25"},
        TNodeRefusalCase{"SameAsTheFirst", TPartType::ptR, "edKnN", "5",
                         "Mehrfachverwendung von Knoten!"}),
    [](const ::testing::TestParamInfo<TNodeRefusalCase>& info) { return info.param.name; });

struct TNodeEntryCase {
  const char* name;
  bool tab;  // else a click at the end of the number
};

class NodeEntryTest : public PartDialogTest, public ::testing::WithParamInterface<TNodeEntryCase> {};

// Typing 7 into a node field showing 1 gave 17: entered, the field selects its number.
TEST_P(NodeEntryTest, EnteredNodeFieldSelectsItsNumberForTyping) {
  // The second field shows 1, so a 7 typed without a selection would give 17 or 71 and not 7.
  TPart part = MakePart(TPartType::ptR, 1, 2, 1, 1000);
  EXPECT_TRUE(Run(part, [](TDialogDriver& u) {
    QSpinBox* field = u.Get<QSpinBox>("edKnN");
    if (GetParam().tab) {
      // Tab is sent from the field before, so that the node field gets the focus as it does for a
      // user at the keyboard.
      u.Get<QSpinBox>("edKnP")->setFocus();
      QTest::keyClick(u.Dialog().focusWidget(), Qt::Key_Tab);
    } else {
      QLineEdit* text = field->findChild<QLineEdit*>();
      // Near the right edge and behind the number, where a plain click would put the cursor at the
      // end and drop the selection.
      QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 4, text->height() / 2));
    }
    // Lets events still in the queue run first, so the keys meet the field in the state a user
    // would find.
    QCoreApplication::processEvents();
    ASSERT_EQ(u.Dialog().focusWidget(), field);
    QTest::keyClicks(field, "7");
    EXPECT_EQ(field->value(), 7);
    u.Ok();
  }));
  EXPECT_EQ(part.KnN, 7);
}

INSTANTIATE_TEST_SUITE_P(PartDialog, NodeEntryTest,
                         ::testing::Values(TNodeEntryCase{"Tab", true},
                                           TNodeEntryCase{"Click", false}),
                         [](const ::testing::TestParamInfo<TNodeEntryCase>& info) {
                           return info.param.name;
                         });

// A new part shows the number it will get, for each type picked, and it cannot be typed over.
TEST_F(PartDialogTest, NewPartShowsTheNumberItWillGet) {
  TPart part = TPartDialog::NewPart();
  // Stands in for the numbering of a circuit: the next resistor is 3, any other type starts at 1.
  // The dialog has to ask again after every pick, and going back to the resistor must bring back
  // the 3.
  const auto numbering = [](TPartType type) { return type == TPartType::ptR ? 3 : 1; };
  EXPECT_TRUE(Run(
      part,
      [](TDialogDriver& u) {
        QSpinBox* number = u.Get<QSpinBox>("edNumber");
        EXPECT_EQ(u.Text("edTyp") + number->text(), "R3");
        EXPECT_TRUE(number->isReadOnly());
        u.PickType(TPartType::ptC);
        EXPECT_EQ(u.Text("edTyp") + number->text(), "C1");
        u.PickType(TPartType::ptR);
        EXPECT_EQ(number->text(), "3");
        u.Ok();
      },
      numbering));
  // Editing a part later: its number shows and can be typed again.
  part.Nr = 7;
  // No numbering this time, in the same dialog: the read-only state of the first run must not
  // stick to the number field.
  EXPECT_FALSE(Run(part, [](TDialogDriver& u) {
    EXPECT_EQ(u.Get<QSpinBox>("edNumber")->text(), "7");
    EXPECT_FALSE(u.Get<QSpinBox>("edNumber")->isReadOnly());
    u.Cancel();
  }));
}

TEST_F(PartDialogTest, NumberIsTypedWithin1To998) {
  TPart part = MakePart(TPartType::ptR, 5, 1, 2, 1000);
  EXPECT_TRUE(Run(part, [](TDialogDriver& u) {
    QSpinBox* number = u.Get<QSpinBox>("edNumber");
    number->setFocus();
    number->selectAll();
    // Unlike a node field, which keeps a number beyond its range for the check on OK, this one
    // does not take the key that would exceed the range. The OK therefore goes through without a
    // message.
    QTest::keyClicks(number, "9999");
    u.Ok();
  }));
  EXPECT_EQ(part.Nr, 99);  // a third 9 would pass 998
}

}  // namespace
