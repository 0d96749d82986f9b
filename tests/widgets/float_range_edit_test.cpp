/*
 * Checks how a float field with a range treats values outside it: when the user leaves the field,
 * when the program sets a value, and when a number is tested directly. The leaving tests type into
 * a field of a shared form, move on, and read the boxes, the focus and the exit signal; their
 * answerer is created before the typing, so it is there when a box opens. The other tests set
 * bounds and values on an edit without a form.
 */
#include "widgets/float_range_edit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/support/box_answerer.h"
#include "tests/widgets/line_width_form.h"

namespace {

// Boxes that should not come: none has once the pending events are handled.
bool NoBoxCame(TBoxAnswerer& answerer) {
  answerer.HandlePendingEvents();
  return answerer.Seen().empty();
}

TEST_F(LineWidthTest, LeavingWithAValueOutsideTheRangeIsRefused) {
  TBoxAnswerer answerer;
  QSignalSpy exits(edLwFix, &TFloatEdit::OnExit);
  Type("12");
  Leave();
  ASSERT_TRUE(answerer.WaitForBox());
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text, "Fehler bei Bereichsprüfung (0,1 .. 10,0)");
  EXPECT_EQ(form.focusWidget(), edLwFix);
  EXPECT_EQ(edLwFix->text(), "12");
  // The refused 12 is still the field's value. A caller that needs a number inside the range must
  // ask RangeError() as well.
  EXPECT_EQ(edLwFix->Value(), 12);
  EXPECT_TRUE(edLwFix->RangeError());
  EXPECT_EQ(exits.count(), 0);

  // A value inside the range lets the field go.
  Type("5");
  Leave();
  answerer.HandlePendingEvents();  // a second box has come by now
  // Seen() still holds the box of the first leaving, so a count of 1 means that the second one
  // opened none.
  EXPECT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(edLwFix->text(), "5,0");
  EXPECT_FALSE(edLwFix->RangeError());
  EXPECT_EQ(form.focusWidget(), edNext);
  EXPECT_EQ(exits.count(), 1);
}

TEST_F(LineWidthTest, WithoutRangeCheckLeavingClamps) {
  TBoxAnswerer answerer;
  QSignalSpy exits(edLwFix, &TFloatEdit::OnExit);
  edLwFix->SetRangeCheck(false);
  Type("12");
  Leave();
  EXPECT_TRUE(NoBoxCame(answerer));
  EXPECT_EQ(edLwFix->text(), "10,0");
  EXPECT_EQ(edLwFix->Value(), 10);
  EXPECT_EQ(form.focusWidget(), edNext);
  EXPECT_EQ(exits.count(), 1);
}

struct LeaveCase {
  const char* name;
  const char* typed;
  const char* shown;
  double value;
};

class LeaveTest : public LineWidthTest, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving shows the value in the field's format, and the value is the one shown.
TEST_P(LeaveTest, ShowsTheValueInTheFieldsFormat) {
  TBoxAnswerer answerer;
  Type(GetParam().typed);
  Leave();
  EXPECT_TRUE(NoBoxCame(answerer));
  EXPECT_EQ(edLwFix->text(), GetParam().shown);
  EXPECT_DOUBLE_EQ(edLwFix->Value(), GetParam().value);
}

// An empty text and a lone minus are not read as 0, which would be below the range: the field
// keeps its 0.2. The typed 3,14 is shown as 3,1, and the value follows the shown text, so it ends
// as 3.1.
INSTANTIATE_TEST_SUITE_P(
    Entries, LeaveTest,
    ::testing::Values(LeaveCase{"Empty", "", "0,2", 0.2},
                      LeaveCase{"LoneMinus", "-", "0,2", 0.2},
                      LeaveCase{"RoundedToOneDecimal", "3,14", "3,1", 3.1},
                      LeaveCase{"BlanksIgnored", " 1 0 ", "10,0", 10},
                      LeaveCase{"LowerBound", "0,1", "0,1", 0.1},
                      LeaveCase{"LeadingPlus", "+3", "3,0", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatRangeEdit, BoundsTakeEffectInTheOrderTheyAreSet) {
  TSeparatorGuard comma(',');
  TFloatRangeEdit edit;
  edit.SetValue(150);
  EXPECT_EQ(edit.Value(), 100);
  edit.SetMaxValue(200);
  // A clamped value is not remembered: the 150 became 100, and the wider range does not bring it
  // back.
  EXPECT_EQ(edit.Value(), 100);
  edit.SetMinValue(120);
  EXPECT_EQ(edit.Value(), 120);
  EXPECT_EQ(edit.text(), "120,00");
  edit.SetValue(-1e300);
  EXPECT_EQ(edit.Value(), 120);
}

TEST(FloatRangeEdit, EqualBoundsSwitchTheRangeOff) {
  TSeparatorGuard comma(',');
  TFloatRangeEdit edit;
  edit.SetMinValue(5);
  edit.SetMaxValue(5);
  EXPECT_EQ(edit.Value(), 5);
  edit.SetValue(1000);
  EXPECT_EQ(edit.Value(), 1000);
  edit.SetValue(-3);
  EXPECT_EQ(edit.Value(), -3);
  EXPECT_TRUE(edit.CheckRange(1e300));
  EXPECT_FALSE(edit.RangeError());
}

TEST(FloatRangeEdit, CheckRangeIncludesTheBoundsAndSetsRangeError) {
  TFloatRangeEdit edit;
  edit.SetMinValue(0.1);
  edit.SetMaxValue(10);
  const struct {
    double x;
    bool allowed;
  } cases[] = {{0.1, true}, {10, true}, {5, true}, {0.099, false}, {10.001, false}};
  // RangeError() is read straight after each call, since the next call may change it.
  for (const auto& c : cases) {
    EXPECT_EQ(edit.CheckRange(c.x), c.allowed) << c.x;
    EXPECT_EQ(edit.RangeError(), !c.allowed) << c.x;
  }
}

}  // namespace
