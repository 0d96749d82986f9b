// The command "Anzeigen": entries taken over with their checks, the calculation, the drawing; the
// Enter key; the modified state of the window's fields.
#include <QCheckBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/window/panels/display_settings.h"
#include "app/window/document/circuit_document.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/make_part.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"

namespace {

// Drives the window's show command through its real widgets: a test types into line edits, presses
// btnShow or a key, then looks at the message boxes, the circuit state, the focus and the picture.
// Most tests begin with StartLowPass, so a drawn circuit is there to be changed, replaced or lost.
// Three parameterised suites cover refused entries, circuit mistakes and the Enter keys; the
// single tests cover partial takeover, recovery after a failure, arithmetic faults, the modified
// state and the warning of a dangling node. Where boxes are expected, a TBoxAnswerer has to exist
// before the command runs.
class AnzeigenTest : public TWindowFixture {
 protected:
  // The low-pass loaded and drawn, its automatic scaling off, so that every range is typed.
  TMainForm& StartLowPass() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    TMainForm& form = Start("tiefpass");
    for (const char* box : {"cbAmAuto", "cbPhAuto", "cbRtAuto", "cbItAuto"}) {
      Child<QCheckBox>(box)->setChecked(false);
    }
    return form;
  }
  void ClickShow() { QTest::mouseClick(Child<QToolButton>("btnShow"), Qt::LeftButton); }
  QImage Diagram() { return AreaPicture(Form()); }
};

// One entry the command refuses while reading the fields. An empty page skips the page check, and
// an empty accepted means that the first box has no second line.
struct TBadEntry {
  const char* name;
  const char* field;
  const char* text;
  const char* page;      // the page the field is on; empty for the circuit group
  const char* accepted;  // the second line of the first box: what the field takes
};

class BadEntryTest : public AnzeigenTest, public ::testing::WithParamInterface<TBadEntry> {};

TEST_P(BadEntryTest, GivesBothBoxesAndPutsTheFocusOnTheField) {
  TMainForm& form = StartLowPass();
  // A fixed page in front at the start, so the page check at the end does not depend on the page
  // the window opened with.
  Child<QTabWidget>("pcDiagram")->setCurrentIndex(2);
  QLineEdit* field = Field(GetParam().field);
  field->setText(GetParam().text);
  TBoxAnswerer answerer;
  ClickShow();
  // An assertion rather than an expectation, because the lines below index both boxes.
  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  const QString accepted = QString::fromUtf8(GetParam().accepted);
  // For "x" in edInput the box reads "Fehler bei Werteangabe!", a line break and the hint for the
  // input node; for "10x" in edFrFrom the first line stands alone.
  EXPECT_EQ(answerer.Seen()[0].text,
            "Fehler bei Werteangabe!" + (accepted.isEmpty() ? QString() : "\n" + accepted));
  // The refused entry also makes the calculation fail, which is reported in a second box of its
  // own.
  EXPECT_EQ(answerer.Seen()[1].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[1].text, "Fehler bei der Datenberechnung!");
  EXPECT_FALSE(form.Calculated());
  // The form's focusWidget is the child that holds the focus within this window, so the check does
  // not need the window to be active.
  EXPECT_EQ(form.focusWidget(), field);
  if (*GetParam().page != '\0') {
    EXPECT_EQ(Child<QTabWidget>("pcDiagram")->currentWidget()->objectName(), GetParam().page);
  }
}

// The rows cover a letter for a number, one bad item in a list, one item too many, trailing
// characters, a blank between digits, a unit sign, a doubled point and a lone letter.
INSTANTIATE_TEST_SUITE_P(Anzeigen, BadEntryTest,
                         ::testing::Values(
                             TBadEntry{"InputNode", "edInput", "x", "",
                                       "Eingang: eine Knotennummer, z. B. 1"},
                             TBadEntry{"OutputWithLetter", "edOutputs", "2,a", "",
                                       "Ausgänge: bis zu 4 Knotennummern, durch Komma getrennt, "
                                       "z. B. 2, 5"},
                             TBadEntry{"FifthOutput", "edOutputs", "1,2,3,4,5", "",
                                       "Höchstens 4 Ausgänge."},
                             TBadEntry{"FrequencyFrom", "edFrFrom", "10x", "tsFreq", ""},
                             TBadEntry{"AmplitudeTo", "edAmTo", "1 0", "tsFreq", ""},
                             TBadEntry{"PhaseFrom", "edPhFrom", "-90°", "tsFreq", ""},
                             TBadEntry{"RealTo", "edRtTo", "1..5", "tsOk", ""},
                             TBadEntry{"ImaginaryFrom", "edItFrom", "k", "tsOk", ""}),
                         [](const ::testing::TestParamInfo<TBadEntry>& info) {
                           // The name becomes part of the test's name, so it has to be unique in
                           // the suite and made of letters, digits and underscores.
                           return info.param.name;
                         });

// An entry that reads well as a value but leaves a circuit or range that cannot be calculated.
// That is why one box comes here, not the two of a refused entry.
struct TMistakeEntry {
  const char* name;
  const char* field;
  const char* text;
  const char* message;  // after "Fehler bei der Berechnung!"
  const char* focus;    // the field that gets the focus
};

class MistakeTest : public AnzeigenTest, public ::testing::WithParamInterface<TMistakeEntry> {};

// A circuit mistake gives one box that names it, and the focus goes where it is mended, on its
// page; nothing is drawn.
TEST_P(MistakeTest, OneBoxNamesTheMistakeAndTheFieldGetsTheFocus) {
  TMainForm& form = StartLowPass();
  Child<QTabWidget>("pcDiagram")->setCurrentIndex(2);
  Field(GetParam().field)->setText(GetParam().text);
  TBoxAnswerer answerer;
  ClickShow();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text,
            "Fehler bei der Berechnung!\n" + QString::fromUtf8(GetParam().message));
  EXPECT_FALSE(form.Calculated());
  ASSERT_NE(form.focusWidget(), nullptr);
  EXPECT_EQ(form.focusWidget()->objectName(), GetParam().focus);
  // A widget on a tab page that is not in front counts as invisible, so this also proves that the
  // field's page was brought forward.
  EXPECT_TRUE(form.focusWidget()->isVisible());
}

// EmptyRange relies on the fixture's sweep starting at 10 Hz: typing 10 as its end makes both
// limits equal.
INSTANTIATE_TEST_SUITE_P(
    Anzeigen, MistakeTest,
    ::testing::Values(
        TMistakeEntry{"OutputAtTheInput", "edOutputs", "1",
                      "Der Ausgang Knoten 1 ist zugleich der Eingang.", "edOutputs"},
        TMistakeEntry{"InputNoPartTouches", "edInput", "7",
                      "Der Eingang, Knoten 7, ist mit keinem Bauteil verbunden.", "edInput"},
        TMistakeEntry{"LogarithmicFromZero", "edFrFrom", "0",
                      "Frequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.", "edFrFrom"},
        TMistakeEntry{"EmptyRange", "edFrTo", "10", "Frequenz: Der Bereich ist leer (von = bis).",
                      "edFrTo"}),
    [](const ::testing::TestParamInfo<TMistakeEntry>& info) { return info.param.name; });

TEST_F(AnzeigenTest, NewCircuitWithoutPartsIsNamedAndTheListGetsTheFocus) {
  TMainForm& form = Start();
  TBoxAnswerer answerer;
  ClickShow();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text,
            "Fehler bei der Berechnung!\nDie Schaltung enthält keine Bauteile.");
  // No typed entry is at fault here, so the focus goes to the parts list.
  EXPECT_EQ(form.focusWidget()->objectName(), "lvParts");
}

TEST_F(AnzeigenTest, RefusedRangeIsZeroAndTheRangesBeforeItAreTaken) {
  TMainForm& form = StartLowPass();
  // Kept before the command, as the phase limit must come out unchanged although -45 is typed for
  // it.
  const double phaseFrom = form.Circuit().ScPhase.SBeg;
  Field("edFrTo")->setText("20k");
  Field("edAmFrom")->setText("-30");
  Field("edAmTo")->setText("10x");
  Field("edPhFrom")->setText("-45");
  // Its boxes are not examined here; it is there to answer them so that the command can end.
  TBoxAnswerer answerer;
  ClickShow();
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 20000);
  EXPECT_EQ(form.Circuit().ScAmpl.SBeg, -30);
  // The command reads frequency, amplitude, phase in this order: 20k and -30 are taken, "10x"
  // leaves 0 and ends the reading, so the -45 never arrives.
  EXPECT_EQ(form.Circuit().ScAmpl.SEnd, 0);
  EXPECT_EQ(form.Circuit().ScPhase.SBeg, phaseFrom);  // not reached
}

TEST_F(AnzeigenTest, TakesTheEntriesCalculatesAndDraws) {
  TMainForm& form = StartLowPass();
  Field("edFrTo")->setText("10k");
  // An empty limit is no error and counts as 0, and the blank before the input node below is
  // accepted too.
  Field("edAmTo")->setText("");
  Field("edInput")->setText(" 1");
  TBoxAnswerer answerer;
  ClickShow();
  // No box is expected; one that appears fails the test with its own text.
  for (const TSeenBox& box : answerer.Seen()) ADD_FAILURE() << box.text.toStdString();
  EXPECT_TRUE(form.Calculated());
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 10000);
  EXPECT_EQ(form.Circuit().ScAmpl.SEnd, 0);
  EXPECT_EQ(form.Circuit().InNode, 1);
  // Guards the comparison below, which two pictures without a curve would also pass.
  EXPECT_GT(RedPixels(Diagram()), 0);
  EXPECT_TRUE(Diagram() == ExpectedPicture(form, TDiagramKind::dkBode));
}

TEST_F(AnzeigenTest, FailedCommandLeavesTheAreaEmptyUntilTheNextSuccess) {
  StartLowPass();
  // Shows that curves were drawn at first, so that the count of 0 after the failure means they
  // were removed.
  EXPECT_GT(RedPixels(Diagram()), 100);
  Field("edFrFrom")->setText("10x");
  {
    // The answerer ends with this block and does not cover the successful run below.
    TBoxAnswerer answerer;
    ClickShow();
  }
  EXPECT_EQ(RedPixels(Diagram()), 0);
  Field("edFrFrom")->setText("10");
  Activate();
  QTest::keyClick(Field("edFrFrom"), Qt::Key_F5);
  EXPECT_TRUE(Form().Calculated());
  EXPECT_GT(RedPixels(Diagram()), 100);
}

// A fault no check sees beforehand: a capacitor so large that its term in the equations
// overflows.
TEST_F(AnzeigenTest, ArithmeticFaultEndsTheCommandWithItsMessage) {
  const fs::path file = Documents() / "klein.nwd";
  CopyCircuit("tiefpass.nwd", file);
  TIniFile circuit = ReadIni(file);
  // 1E305 is still a valid double, but ωC passes the largest one, about 1.8E308, once the
  // frequency exceeds roughly 286 Hz.
  circuit.WriteString("Part02", "Value", "1E305");
  WriteText(file, circuit.ToBytes());
  // A pointer, because the form is started inside the block of the first answerer and used after
  // it.
  TMainForm* started = nullptr;
  {
    // A separate answerer keeps the box from loading out of the count for the command below.
    TBoxAnswerer loading;  // the calculation after loading meets the same fault
    started = &Start("klein");
    ASSERT_TRUE(loading.WaitForBox());
  }
  TMainForm& form = *started;
  TBoxAnswerer answerer;
  ClickShow();
  ASSERT_TRUE(answerer.WaitForBox());
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  // Only the beginning and the final full stop are compared, which leaves the kind of fault
  // between them open.
  EXPECT_TRUE(answerer.Seen()[0].text.startsWith("Gleitkomma"))
      << answerer.Seen()[0].text.toStdString();
  EXPECT_TRUE(answerer.Seen()[0].text.endsWith(".")) << answerer.Seen()[0].text.toStdString();
  EXPECT_FALSE(form.Calculated());
  EXPECT_EQ(RedPixels(Diagram()), 0);
}

struct TEnterCase {
  const char* name;
  const char* field;
  Qt::Key key;
};

class EnterKeyTest : public AnzeigenTest, public ::testing::WithParamInterface<TEnterCase> {};

TEST_P(EnterKeyTest, RunsAnzeigenInAnyField) {
  TMainForm& form = StartLowPass();
  Activate();
  // The pending entry is the evidence: the circuit's upper frequency becomes 20000 only if the key
  // ran the command.
  Field("edFrTo")->setText("20k");
  QLineEdit* field = Field(GetParam().field);
  // Read after the line above, so in the RangeReturn case, where both are the same field, it holds
  // "20k".
  const QString before = field->text();
  QTest::keyClick(field, GetParam().key);
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 20000);
  EXPECT_TRUE(form.Calculated());
  EXPECT_EQ(field->text(), before);  // nothing typed into the field
}

// Qt reports the main Return key and the keypad's Enter as different keys, so both are tried.
INSTANTIATE_TEST_SUITE_P(
    Anzeigen, EnterKeyTest,
    ::testing::Values(TEnterCase{"DescriptionReturn", "edDescription", Qt::Key_Return},
                      TEnterCase{"DescriptionEnter", "edDescription", Qt::Key_Enter},
                      TEnterCase{"RangeReturn", "edFrTo", Qt::Key_Return},
                      TEnterCase{"OutputsEnter", "edOutputs", Qt::Key_Enter}),
    [](const ::testing::TestParamInfo<TEnterCase>& info) { return info.param.name; });

TEST_F(AnzeigenTest, TypingMarksTheCircuitModifiedUntilCleared) {
  CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
  TMainForm& form = Start("tiefpass");
  EXPECT_FALSE(form.IsCircuitModified());  // loading ends unmodified
  QTest::keyClicks(Field("edDescription"), "x");
  EXPECT_TRUE(form.IsCircuitModified());
  // Asked twice on purpose: the query must not use up the modified state.
  EXPECT_TRUE(form.IsCircuitModified());  // the field keeps its own state
  form.ClearModified();
  EXPECT_FALSE(form.IsCircuitModified());
  // A range field counts as part of the circuit just as the description does.
  QTest::keyClicks(Field("edFrTo"), "0");
  EXPECT_TRUE(form.IsCircuitModified());
  form.ClearModified();
  form.Settings()->setCurrentIndex(1);  // changing the page changes nothing of the circuit
  EXPECT_FALSE(form.IsCircuitModified());
}

// A dangling output (a node with a single connection) was drawn as rounding noise: the locus page's
// real axis spanned 1 ± 2E-16 with a zig-zag. The output's curves lie on ranges that show them
// flat, and the status bar names the node.
TEST_F(AnzeigenTest, DanglingOutputIsDrawnFlatAndItsNodeWarnedOf) {
  TMainForm& form = Start();
  TCircuitState circuit = form.Circuit();
  // The count is raised before it is used as the index, so the parts of an empty circuit start at
  // Parts[1].
  circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptR, 1, 1, 2, 1000);
  circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptC, 1, 2, 0, 1e-7);
  // The only part at node 3. No current flows through it, so the node follows node 1 and its gain
  // is constant.
  circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptC, 2, 1, 3, 1e-7);
  form.Document().Reset(circuit, [&form] { form.ShowParts(); });
  Field("edOutputs")->setText("3");
  ClickShow();
  ASSERT_TRUE(form.Calculated());
  const TCircuitModel& results = *form.Results();
  for (const TScale* scale : {&results.ScReal, &results.ScImag, &results.ScPhase}) {
    // A range fitted to a constant curve would shrink to its rounding errors; a width of at least
    // 1 keeps it flat.
    EXPECT_GE(scale->SEnd - scale->SBeg, 1);
  }
  EXPECT_EQ(form.WarningText(), "Achtung: Knoten 3 hat nur eine Verbindung.");
  // The low-pass's own output is no warning.
  circuit.PartCount = 2;
  // With the count at 2 the second capacitor is gone, and node 2 joins the resistor and the first
  // capacitor, so the new calculation has to clear the warning.
  form.Document().Reset(circuit, [&form] { form.ShowParts(); });
  Field("edOutputs")->setText("2");
  ClickShow();
  ASSERT_TRUE(form.Calculated());
  EXPECT_EQ(form.WarningText(), "");
}

}  // namespace
