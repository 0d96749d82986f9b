// A circuit entered from nothing through the editor's dialogs computes exactly as the same
// circuit written into a file and loaded.
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "app/window/editor/part_dialog.h"
#include "app/window/editor/var_value_dialog.h"
#include "tests/app/window/dialog_driver.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"

namespace {

// An inverting amplifier: R1 from the input to the inverting input, R2 (stepped through two
// further values) in the feedback path, the op-amp's output node 3.
constexpr const char* kInverterFile = R"([Global]
Description=Invertierer
PartCount=3
InputNode=1
OutputNode=3
[Part01]
Type=0
Number=1
NodeP=1
NodeN=2
Value=10,000E3
[Part02]
Type=0
Number=2
NodeP=2
NodeN=3
Value=100,00E3
[Part03]
Type=3
Number=1
NodeP=0
NodeN=2
NodeO=3
Description=TL071
Value=10,000E6
CoFreq=20,000
[MultiVal]
Index=2
Count=2
Value01=47,000E3
Value02=220,00E3
)";

// Keeps the two halves of the test comparable: parts are entered through the real widgets, and the
// finished list is read back as text. Widgets are found by object name, so a renamed widget breaks
// the test at run time and not at compile time.
class EditorRoundTripTest : public TWindowFixture {
 protected:
  void Click(const char* button) {
    QTest::mouseClick(Child<QAbstractButton>(button), Qt::LeftButton);
  }
  // The answer has to be set up before the click, because the click returns after the modal dialog
  // has closed. `fill` is captured by copy, since it runs later, from within the dialog.
  void EnterPart(std::function<void(TDialogDriver&)> fill) {
    AnswerNextModal<TPartDialog>([fill](TPartDialog& d) {
      TDialogDriver u(d);
      fill(u);
      u.Ok();
    });
    Click("btnNew");
  }
  // Selecting the old text first makes the keys replace it instead of adding to it.
  void Retype(const char* field, const char* text) {
    Field(field)->selectAll();
    QTest::keyClicks(Field(field), text);
  }
  // Joins name, value and nodes of a row, for example "R1 10,00k 1 - 2", so that one comparison
  // covers what the list shows.
  QStringList Rows() {
    const auto* list = Child<QTreeWidget>("lvParts");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list->topLevelItem(i);
      rows << row->text(0) + " " + row->text(1) + " " + row->text(2);
    }
    return rows;
  }
};

TEST_F(EditorRoundTripTest, EnteredInverterComputesAsItsFile) {
  TMainForm& form = Start();
  TBoxAnswerer answerer;
  QTest::keyClicks(Field("edDescription"), "Invertierer");
  EnterPart([](TDialogDriver& u) {
    u.Type("edValue", "10k");
    u.StepTo("edKnP", 1);
    u.StepTo("edKnN", 2);
  });
  EnterPart([](TDialogDriver& u) {
    u.Type("edValue", "100k");
    u.StepTo("edKnP", 2);
    u.StepTo("edKnN", 3);
  });
  EnterPart([](TDialogDriver& u) {
    u.PickType(TPartType::ptOP);
    u.Type("edDesc", "TL071");
    u.StepTo("edKnP", 0);
    u.StepTo("edKnN", 2);
    u.StepTo("edKnO", 3);
  });
  auto* list = Child<QTreeWidget>("lvParts");
  // Tree rows are no widgets of their own: the viewport takes the mouse, and visualItemRect is in
  // its coordinates.
  QTest::mouseClick(
      list->viewport(), Qt::LeftButton, {},
      list->visualItemRect(list->findItems("R2", Qt::MatchExactly).value(0)).center());
  AnswerNextModal<TVarValueDialog>([](TVarValueDialog& d) {
    TDialogDriver u(d);
    // Typed in falling order on purpose: the file has 47k first, so the curves match only if the
    // dialog sorts the values.
    u.TypeCells({"220k", "47k"});
    u.Ok();
  });
  Click("btnVar");
  Retype("edOutputs", "3");
  Click("btnShow");
  // A message box seen up to here fails the test with its text, which tells why there was no
  // calculation.
  for (const TSeenBox& box : answerer.Seen()) ADD_FAILURE() << box.text.toStdString();
  ASSERT_TRUE(form.Calculated());
  const QStringList enteredRows = Rows();
  // Copied, because the comparison runs after Finish and a second Start, when the first form's
  // results can no longer be relied on.
  const auto entered = std::make_unique<TCircuitModel>(*form.Results());

  Finish();
  WriteText(Documents() / "invertierer.nwd", kInverterFile);
  TMainForm& loaded = Start("invertierer");
  ASSERT_TRUE(loaded.Calculated());
  EXPECT_EQ(Rows(), enteredRows);
  EXPECT_EQ(enteredRows, (QStringList{"R1 10,00k 1 - 2", "R2 100,0k (47,00k,220,0k) 2 - 3",
                                      "OP1 TL071 0 | 2 -> 3"}));
  const TCircuitModel& file = *loaded.Results();
  ASSERT_EQ(entered->VarCount, 2);
  ASSERT_EQ(file.VarCount, 2);
  // Variant 1 is the part's own value, 2 and 3 are the further ones, hence VarCount 2 but three
  // curves. Equality is exact, as both ways must feed the same numbers into the same calculation.
  for (int variant = 1; variant <= 3; ++variant) {
    const int curve = CurveIndex(variant, 1);
    for (int k = 0; k <= kNPkt; ++k) {
      ASSERT_EQ(entered->Freq[k], file.Freq[k]) << k;
      ASSERT_EQ(entered->Ampl[curve].Data[k], file.Ampl[curve].Data[k]) << variant << " " << k;
      ASSERT_EQ(entered->Phase[curve].Data[k], file.Phase[curve].Data[k]) << variant << " " << k;
    }
  }
  // The gain at the lowest frequency is -R2/R1 for each value of R2.
  const double gains[] = {10, 4.7, 22};
  // With R1 = 10k the values 100k, 47k and 220k give 10, 4.7 and 22. The phase is taken without
  // its sign, since an inversion may come out as +180 or -180.
  for (int variant = 1; variant <= 3; ++variant) {
    const int curve = CurveIndex(variant, 1);
    EXPECT_NEAR(entered->Ampl[curve].Data[0], gains[variant - 1], 0.01) << variant;
    EXPECT_NEAR(std::fabs(entered->Phase[curve].Data[0]), 180, 1) << variant;
  }
}

}  // namespace
