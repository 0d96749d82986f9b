/*
 * Checks a pair of up/down arrows in two stages: first which half a point belongs to, on a bare
 * control, then how clicks and keys on the arrows change the field joined to them. The later tests
 * share the form of LineWidthTest, whose field reads "0,2" when no step is taken. They judge a
 * step by the field's text, by the counts of the two click signals and by the pressed state of the
 * halves. The last tests cover joining the arrows to a field, refusing one and losing it.
 */
#include "widgets/num_up_down.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "tests/widgets/line_width_form.h"

namespace {

struct HalfCase {
  const char* name;
  QPoint point;
  bool up;
};

class HalvesTest : public ::testing::TestWithParam<HalfCase> {};

// 16 x 21 pixels: the up half holds rows 0 to 10, the down half rows 10 to 20; the shared row
// counts as up, and every point outside the up half as down.
TEST_P(HalvesTest, PointBelongsToOneHalf) {
  TNumUpDown arrows;
  // The rectangles and points below are written for this size, so another size ends the test here.
  ASSERT_EQ(arrows.size(), QSize(16, 21));
  EXPECT_EQ(arrows.UpRect(), QRect(0, 0, 16, 11));
  EXPECT_EQ(arrows.DownRect(), QRect(0, 10, 16, 11));
  EXPECT_EQ(arrows.InUpHalf(GetParam().point), GetParam().up);
}

// Columns run from 0 to 15, so {16, 5} is the first column past the right edge. It and the point
// above the control show that false means "not in the up half", not "inside the down half".
INSTANTIATE_TEST_SUITE_P(Points, HalvesTest,
                         ::testing::Values(HalfCase{"TopLeft", {0, 0}, true},
                                           HalfCase{"SharedRow", {15, 10}, true},
                                           HalfCase{"BelowTheSharedRow", {0, 11}, false},
                                           HalfCase{"BottomRight", {15, 20}, false},
                                           HalfCase{"RightOfTheUpHalf", {16, 5}, false},
                                           HalfCase{"AboveTheControl", {5, -1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows 4 and 16 lie well away from shared row 10, so a click there is plainly in one half.
QPoint UpPoint() { return {8, 4}; }
QPoint DownPoint() { return {8, 16}; }

struct ClickCase {
  const char* name;
  double start;
  // Chooses the half that is clicked, not the direction of the value: a negative increment makes
  // an up click lower it.
  bool up;
  int increment;
  const char* shown;
};

// LineWidthTest already brings the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class ArrowClickTest : public LineWidthTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ArrowClickTest, OneClickIsOneClampedStep) {
  const ClickCase& c = GetParam();
  edLwFix->SetValue(c.start);
  NumUpDown2->SetIncrement(c.increment);
  // The spies must exist before the click, as they count only what is emitted after they are made.
  QSignalSpy ups(NumUpDown2, &TNumUpDown::OnUpClick);
  QSignalSpy downs(NumUpDown2, &TNumUpDown::OnDownClick);
  QTest::mouseClick(NumUpDown2, Qt::LeftButton, {}, c.up ? UpPoint() : DownPoint());
  EXPECT_EQ(edLwFix->text(), c.shown);
  // The signal follows the half clicked, even when the value cannot move: at 10 an up click leaves
  // "10,0" and still counts one.
  EXPECT_EQ(ups.count(), c.up ? 1 : 0);
  EXPECT_EQ(downs.count(), c.up ? 0 : 1);
  EXPECT_EQ(NumUpDown2->UpState(), TButtonState::bsUp);
  EXPECT_EQ(NumUpDown2->DownState(), TButtonState::bsUp);
  // The arrows leave the focus in the field.
  EXPECT_EQ(form.focusWidget(), edLwFix);
}

// A step is the increment times 0.1: 0.2 + 5 x 0.1 gives "0,7", and 0.5 - 2 x 0.1 gives "0,3". At
// 10 and at 0.1 the value stays at its limit.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ArrowClickTest,
    ::testing::Values(ClickCase{"Up", 0.2, true, 1, "0,3"},
                      ClickCase{"UpAtTheMaximum", 10, true, 1, "10,0"},
                      ClickCase{"DownAtTheMinimum", 0.1, false, 1, "0,1"},
                      ClickCase{"Down", 5, false, 1, "4,9"},
                      ClickCase{"UpByFiveSteps", 0.2, true, 5, "0,7"},
                      ClickCase{"NegativeIncrementTurnsUpDown", 0.5, true, -2, "0,3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A step needs press and release in the same half. The press alone shows the up half as down, and
// the release elsewhere lets it go again.
TEST_F(LineWidthTest, ReleasingOverTheOtherHalfTakesNoStep) {
  QSignalSpy ups(NumUpDown2, &TNumUpDown::OnUpClick);
  QTest::mousePress(NumUpDown2, Qt::LeftButton, {}, UpPoint());
  EXPECT_EQ(NumUpDown2->UpState(), TButtonState::bsDown);
  EXPECT_EQ(NumUpDown2->DownState(), TButtonState::bsUp);
  QTest::mouseRelease(NumUpDown2, Qt::LeftButton, {}, DownPoint());
  // A step either way would show here, as "0,3" or "0,1", so counting the up signal alone is
  // enough.
  EXPECT_EQ(edLwFix->text(), "0,2");
  EXPECT_EQ(ups.count(), 0);
  EXPECT_EQ(NumUpDown2->UpState(), TButtonState::bsUp);
  EXPECT_EQ(NumUpDown2->DownState(), TButtonState::bsUp);
}

TEST_F(LineWidthTest, OnlyTheLeftButtonSteps) {
  QTest::mousePress(NumUpDown2, Qt::RightButton, {}, UpPoint());
  EXPECT_EQ(NumUpDown2->UpState(), TButtonState::bsUp);
  QTest::mouseRelease(NumUpDown2, Qt::RightButton, {}, UpPoint());
  EXPECT_EQ(edLwFix->text(), "0,2");
}

// The keys work with and without the keypad modifier. The text goes 0,2 to 0,3 to 0,4 and, after
// both minus keys, back to 0,2.
TEST_F(LineWidthTest, PlusAndMinusKeysStep) {
  QTest::keyClick(NumUpDown2, Qt::Key_Plus);
  EXPECT_EQ(edLwFix->text(), "0,3");
  QTest::keyClick(NumUpDown2, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(edLwFix->text(), "0,4");
  QTest::keyClick(NumUpDown2, Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(NumUpDown2, Qt::Key_Minus);
  EXPECT_EQ(edLwFix->text(), "0,2");
}

TEST_F(LineWidthTest, ArrowsSitBesideTheirField) {
  EXPECT_EQ(NumUpDown2->geometry(), QRect(111, 126, 16, 21));
  // Changing the side moves the arrows at once; x goes from 111 to 54 while row and size stay.
  NumUpDown2->SetAlignButton(TUDAlignButton::udLeft);
  EXPECT_EQ(NumUpDown2->geometry(), QRect(54, 126, 16, 21));
  // Not followed when the field moves later.
  edLwFix->move(0, 0);
  EXPECT_EQ(NumUpDown2->geometry(), QRect(54, 126, 16, 21));
}

TEST_F(LineWidthTest, AFieldHeldByOtherArrowsIsRefused) {
  auto* edLwVar = new TFloatRangeEdit(&form);
  // The object names matter, because the error text is built from those of the field and of the
  // arrows holding it.
  edLwVar->setObjectName("edLwVar");
  auto* NumUpDown1 = new TNumUpDown(&form);
  NumUpDown1->setObjectName("NumUpDown1");
  // These arrows get a field of their own first, so that the test can see the refusal leave it in
  // place.
  NumUpDown1->SetAssociate(edLwVar);
  try {
    NumUpDown1->SetAssociate(edLwFix);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "edLwFix ist bereits mit NumUpDown2 verknüpft");
  }
  EXPECT_EQ(NumUpDown1->Associate(), edLwVar);
  // The same arrows may take their own field again.
  NumUpDown2->SetAssociate(edLwFix);
  EXPECT_EQ(NumUpDown2->Associate(), edLwFix);
}

TEST_F(LineWidthTest, OtherControlsLeaveTheArrowsWithoutAField) {
  QWidget otherParent;
  auto* elsewhere = new TFloatEdit(&otherParent);
  for (QWidget* control : {static_cast<QWidget*>(edNext), static_cast<QWidget*>(elsewhere)}) {
    // Joined again on each pass, so that the null below comes from the unsuitable control and not
    // from the pass before.
    NumUpDown2->SetAssociate(edLwFix);
    NumUpDown2->SetAssociate(control);
    EXPECT_EQ(NumUpDown2->Associate(), nullptr);
  }
  NumUpDown2->SetAssociate(nullptr);
  EXPECT_EQ(NumUpDown2->Associate(), nullptr);
}

TEST_F(LineWidthTest, WithoutAFieldOrAfterItIsGoneTheArrowsOnlySignal) {
  QSignalSpy ups(NumUpDown2, &TNumUpDown::OnUpClick);
  // Deleting the field also takes it out of its parent's children, so the form does not delete it
  // again. The arrows must forget it by themselves.
  delete edLwFix;
  EXPECT_EQ(NumUpDown2->Associate(), nullptr);
  NumUpDown2->StepUp();
  EXPECT_EQ(ups.count(), 1);
}

}  // namespace
