/*
 * Shows real message boxes and checks their captions, buttons, results, size and place. A dialog
 * call returns only once its box has closed, so a TBoxAnswerer is set up first; it acts on the box
 * while the call is waiting and keeps a record of what it saw. The tests then compare the call's
 * result and that record with the expected values. Tables of cases drive the parameterised tests,
 * and the remaining tests cover layout, scrolling and the box that closes by itself.
 */
#include "widgets/message_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/box_answerer.h"

namespace {

using TBtn = TMsgDlgBtn;

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// --- captions -------------------------------------------------------------------------------

struct CaptionCase {
  // Also becomes the end of the test's name, where GoogleTest accepts no spaces, unlike the free
  // text of a SCOPED_TRACE.
  const char* name;
  // Held as a function so that the box opens inside the test, after the answerer exists, and not
  // while the table is built.
  std::function<void()> show;
  QString caption;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, EmptyCaptionGivesTheTypesCaption) {
  TBoxAnswerer answerer(TBoxAnswerer::Key(Qt::Key_Return));
  GetParam().show();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, GetParam().caption);
  EXPECT_EQ(answerer.Seen()[0].text, "Text");
}

// Reaches the types that the short helpers used here do not cover, such as mtWarning and mtCustom.
// Without a caption argument the type's own caption applies.
TModalResult ShowTyped(TMsgDlgType type, const QString& caption = {}) {
  return MessageDialogAt(caption, "Text", type, TBtn::mbOK, DefaultDialogPosition, 0,
                         TDefaultMonitor::dmActiveForm);
}

// With one argument the helpers take the message text; with two, the caption comes first.
// ErrorDialog("Text") and ErrorDialog("", "Text") must therefore look the same.
INSTANTIATE_TEST_SUITE_P(
    Types, CaptionTest,
    ::testing::Values(
        CaptionCase{"Error", [] { ErrorDialog("Text"); }, "Fehler"},
        CaptionCase{"ErrorEmptyCaption", [] { ErrorDialog("", "Text"); }, "Fehler"},
        CaptionCase{"Info", [] { InfoDialog("Text"); }, "Informationen"},
        CaptionCase{"Question", [] { ConfirmDialog("", "Text"); }, "Bestätigen"},
        CaptionCase{"Warning", [] { ShowTyped(TMsgDlgType::mtWarning); }, "Warnung"},
        CaptionCase{"CustomIsTheProgram", [] { ShowTyped(TMsgDlgType::mtCustom); }, "Tarvolin"},
        CaptionCase{"GivenCaptionReplacesTheType", [] { ErrorDialog("Tarvolin", "Text"); },
                    "Tarvolin"},
        CaptionCase{"GivenCaptionOfACustomBox",
                    [] { ShowTyped(TMsgDlgType::mtCustom, "Eigen"); }, "Eigen"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- buttons --------------------------------------------------------------------------------

struct ButtonCase {
  const char* name;
  // A set of flags, so the order in which a case names them carries no meaning; the captions below
  // state the order on screen.
  TMsgDlgButtons buttons;
  QStringList captions;  // left to right
  // The button's object name, such as "Yes", not its caption "&Ja". The cases show OK chosen
  // before Yes, and Retry when neither is there.
  QString byDefault;     // by MessageDialogAt's rule
  TModalResult onEnter;
  TModalResult onEscape;
};

class ButtonTest : public ::testing::TestWithParam<ButtonCase> {
 protected:
  TModalResult Show() {
    return MessageDialogAt("", "Text", TMsgDlgType::mtConfirmation, GetParam().buttons,
                           DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm);
  }
};

// The default button must also hold the focus when the box opens, and Enter must give its result.
TEST_P(ButtonTest, FixedOrderAndTheDefaultAnswersEnter) {
  TBoxAnswerer answerer(TBoxAnswerer::Key(Qt::Key_Return));
  EXPECT_EQ(Show(), GetParam().onEnter);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].captions, GetParam().captions);
  EXPECT_EQ(answerer.Seen()[0].byDefault, GetParam().byDefault);
  EXPECT_EQ(answerer.Seen()[0].focused, GetParam().byDefault);
}

// With Yes and OK alone, Esc gives mrOk. With No, Abort, Retry and Ignore it gives mrNo, although
// the default there is Retry.
TEST_P(ButtonTest, EscPressesCancelElseNoElseOk) {
  TBoxAnswerer answerer(TBoxAnswerer::Key(Qt::Key_Escape));
  EXPECT_EQ(Show(), GetParam().onEscape);
}

// Holds even for sets without a Cancel button: a box with OK alone gives mrOk on Esc but mrCancel
// when closed by its frame.
TEST_P(ButtonTest, CloseBoxGivesCancelsResult) {
  TBoxAnswerer answerer(TBoxAnswerer::CloseBox());
  EXPECT_EQ(Show(), mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ButtonTest,
    ::testing::Values(
        ButtonCase{"Question", TBtn::mbNo | TBtn::mbYes, {"&Ja", "&Nein"}, "Yes", mrYes, mrNo},
        ButtonCase{"Ok", TBtn::mbOK, {"OK"}, "OK", mrOk, mrOk},
        ButtonCase{"SaveQuestion",
                   TBtn::mbCancel | TBtn::mbNo | TBtn::mbYes,
                   {"&Ja", "&Nein", "Abbrechen"},
                   "Yes",
                   mrYes,
                   mrCancel},
        ButtonCase{"OkBeforeYes", TBtn::mbYes | TBtn::mbOK, {"&Ja", "OK"}, "OK", mrOk, mrOk},
        ButtonCase{"RetryWithoutOkOrYes",
                   TBtn::mbIgnore | TBtn::mbRetry | TBtn::mbAbort | TBtn::mbNo,
                   {"&Nein", "&Abbrechen", "&Wiederholen", "&Ignorieren"},
                   "Retry",
                   mrRetry,
                   mrNo}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr TMsgDlgButtons kAllButtons =
    TBtn::mbClose | TBtn::mbHelp | TBtn::mbYesToAll | TBtn::mbNoToAll | TBtn::mbAll |
    TBtn::mbIgnore | TBtn::mbRetry | TBtn::mbAbort | TBtn::mbCancel | TBtn::mbOK | TBtn::mbNo |
    TBtn::mbYes;

// Names the default button outright, where MessageDialogAt derives it from the set.
TModalResult ShowAllButtons(TMsgDlgBtn defaultButton) {
  return ShowMessageDialog("", "Text", TMsgDlgType::mtWarning, kAllButtons, defaultButton,
                           DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm);
}

TEST(MessageDialog, EveryButtonHasItsCaptionPlaceAndResult) {
  // Eleven results for twelve buttons: Help is left out because it does not close the box.
  const struct {
    const char* button;
    TModalResult result;
  } results[] = {{"Yes", mrYes},       {"No", mrNo},         {"OK", mrOk},
                 {"Cancel", mrCancel}, {"Abort", mrAbort},   {"Retry", mrRetry},
                 {"Ignore", mrIgnore}, {"All", mrAll},       {"NoToAll", mrNoToAll},
                 {"YesToAll", mrYesToAll}, {"Close", mrClose}};
  for (const auto& r : results) {
    // A new answerer for each round, since its action is fixed when it is built and the record
    // must hold just this round's box.
    TBoxAnswerer answerer(TBoxAnswerer::Click(r.button));
    EXPECT_EQ(ShowAllButtons(TMsgDlgBtn::mbNo), r.result) << r.button;
    ASSERT_EQ(answerer.Seen().size(), 1u);
    // Cancel and Abort differ only in the accelerator mark, "Abbrechen" and "&Abbrechen", which is
    // why buttons are clicked by object name.
    EXPECT_EQ(answerer.Seen()[0].captions,
              QStringList({"&Ja", "&Nein", "OK", "Abbrechen", "&Abbrechen", "&Wiederholen",
                           "&Ignorieren", "&Alle", "&Alle Nein", "A&lle Ja", "&Hilfe",
                           "S&chließen"}));
    // The given default wins; by MessageDialogAt's rule this set would have chosen OK.
    EXPECT_EQ(answerer.Seen()[0].byDefault, "No");
  }
}

TEST(MessageDialog, HelpLeavesTheBoxOpen) {
  bool stillOpen = false;
  // Runs while ShowAllButtons is still waiting. It has to end with a button that closes the box,
  // or the call would not return.
  TBoxAnswerer answerer([&stillOpen](TMessageForm& form) {
    QTest::mouseClick(form.findChild<QPushButton*>("Help"), Qt::LeftButton);
    stillOpen = form.isVisible();
    QTest::mouseClick(form.findChild<QPushButton*>("Ignore"), Qt::LeftButton);
  });
  EXPECT_EQ(ShowAllButtons(TMsgDlgBtn::mbOK), mrIgnore);
  EXPECT_TRUE(stillOpen);
}

TEST(MessageDialog, EscWithoutCancelNoOrOkLeavesTheBoxOpen) {
  bool stillOpen = false;
  TBoxAnswerer answerer([&stillOpen](TMessageForm& form) {
    // Key and Click return actions that take the form, so they can be called here one after the
    // other on the same box.
    TBoxAnswerer::Key(Qt::Key_Escape)(form);
    stillOpen = form.isVisible();
    TBoxAnswerer::Click("Abort")(form);
  });
  // Abort and Retry leave Esc nothing to press, so the result must come from the later click on
  // Abort.
  EXPECT_EQ(MessageDialogAt("", "Text", TMsgDlgType::mtError, TBtn::mbAbort | TBtn::mbRetry,
                            DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm),
            mrAbort);
  EXPECT_TRUE(stillOpen);
}

// --- the three kinds of box ---------------------------------------------------------------

struct ConfirmCase {
  const char* name;
  TBoxAnswerer::TAnswer answer;
  bool result;
};

class ConfirmTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmTest, OnlyYesConfirms) {
  TBoxAnswerer answerer(GetParam().answer);
  EXPECT_EQ(ConfirmDialog("Tarvolin", "Schaltung speichern?"), GetParam().result);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "Schaltung speichern?");
  // Destroyed when it closes.
  EXPECT_TRUE(answerer.Seen()[0].form.isNull());
}

// Enter confirms because Yes is the default of this box. Esc presses No and the close box gives
// mrCancel, and both count as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmTest,
    ::testing::Values(ConfirmCase{"Yes", TBoxAnswerer::Click("Yes"), true},
                      ConfirmCase{"Enter", TBoxAnswerer::Key(Qt::Key_Return), true},
                      ConfirmCase{"No", TBoxAnswerer::Click("No"), false},
                      ConfirmCase{"Esc", TBoxAnswerer::Key(Qt::Key_Escape), false},
                      ConfirmCase{"CloseBox", TBoxAnswerer::CloseBox(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageDialog, InfoAndErrorBoxesHaveOneOkButton) {
  // One answerer serves both boxes, and its record keeps them in the order shown.
  TBoxAnswerer answerer;
  InfoDialog("Info");
  ErrorDialog("Tarvolin", "Fehler bei der Berechnung!");
  ASSERT_EQ(answerer.Seen().size(), 2u);
  for (const TSeenBox& box : answerer.Seen()) {
    EXPECT_EQ(box.captions, QStringList{"OK"});
    EXPECT_EQ(box.byDefault, "OK");
  }
  EXPECT_EQ(answerer.Seen()[1].text, "Fehler bei der Berechnung!");
}

// --- layout ---------------------------------------------------------------------------------

TEST(MessageDialog, WideCaptionWidensTheBoxToCaptionPlus50) {
  const QString caption(100, QChar('W'));
  TBoxAnswerer answerer;
  ErrorDialog("Text");
  ErrorDialog(caption, "Text");
  ASSERT_EQ(answerer.Seen().size(), 2u);
  // Measured with the font the box really used, so the expected width holds whatever font the
  // machine has.
  const int least = QFontMetrics(answerer.Seen()[1].font).horizontalAdvance(caption) + 50;
  // The same text under the short type caption stays narrower, which proves that the caption
  // caused the widening.
  EXPECT_LT(answerer.Seen()[0].clientWidth, least);
  EXPECT_EQ(answerer.Seen()[1].clientWidth, least);
}

TEST(MessageDialog, ShortCaptionKeepsTheWidth) {
  TBoxAnswerer answerer;
  // Each x is replaced by the phrase, which repeats it 40 times. The message is then far wider
  // than either caption, so the caption must not affect the width.
  ErrorDialog(QString(40, QChar('x')).replace("x", "Lange Nachricht "));
  ErrorDialog("T", QString(40, QChar('x')).replace("x", "Lange Nachricht "));
  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[0].geometry.width(), answerer.Seen()[1].geometry.width());
}

TEST(MessageDialog, CarriageReturnLineFeedBreaksTheLine) {
  TBoxAnswerer answerer;
  InfoDialog("Tarvolin\r\nVersion 4.0");
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "Tarvolin\nVersion 4.0");
  // The text alone would not show that the break is drawn, so the label must also be at least two
  // lines high.
  EXPECT_GE(answerer.Seen()[0].messageSize.height(),
            2 * QFontMetrics(answerer.Seen()[0].font).lineSpacing());
}

TEST(MessageDialog, LongLinesWrapAtHalfTheScreenWidth) {
  TBoxAnswerer answerer;
  // 200 words in one line without a break of its own, so a height above three lines can only come
  // from wrapping.
  ErrorDialog(QString(200, QChar('x')).replace("x", "Wort "));
  ASSERT_EQ(answerer.Seen().size(), 1u);
  const QSize message = answerer.Seen()[0].messageSize;
  // Integer division drops half a pixel on an odd screen width; the limit allows one pixel more.
  EXPECT_LE(message.width(), QGuiApplication::primaryScreen()->geometry().width() / 2 + 1);
  EXPECT_GT(message.height(), 3 * QFontMetrics(QApplication::font()).lineSpacing());
}

// A refused netlist of hundreds of lines: the box stays within the screen with its OK button,
// and the message, whole, scrolls; a message that fits does not.
TEST(MessageDialog, MessageTallerThanTheScreenScrollsAndOkStaysInReach) {
  QStringList lines;
  for (int i = 1; i <= 400; ++i) lines << QString("Zeile %1: „x“ ist kein Wert.").arg(i);
  const QString tall = lines.join('\n');
  QRect okButton;
  // Held by pointer so that it can be destroyed before the second answerer, with a different
  // action, is built further down.
  auto answerer = std::make_unique<TBoxAnswerer>([&okButton](TMessageForm& form) {
    const auto* ok = form.findChild<QPushButton*>("OK");
    // Taken while the box is open, in screen coordinates, because the form no longer exists once
    // the call has returned.
    okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_NE(form.findChild<QScrollArea*>("MessageScroll"), nullptr);
    TBoxAnswerer::Click("OK")(form);
  });
  EXPECT_EQ(MessageDialogAt("", tall, TMsgDlgType::mtError, TBtn::mbOK, DefaultDialogPosition, 0,
                            TDefaultMonitor::dmPrimary),
            mrOk);
  ASSERT_EQ(answerer->Seen().size(), 1u);
  // A copy, since the record goes away with the answerer on the next line.
  const TSeenBox box = answerer->Seen()[0];
  answerer.reset();
  EXPECT_EQ(box.text, tall);
  EXPECT_LE(box.geometry.height(), WorkArea().height());
  EXPECT_TRUE(WorkArea().contains(box.geometry));
  // The box fitting is not enough: the button itself must lie in the work area, or the user could
  // not reach it with the mouse.
  EXPECT_TRUE(WorkArea().contains(okButton));

  TBoxAnswerer fits([](TMessageForm& form) {
    // Five of the same lines fit, so no scroll area may be created.
    EXPECT_EQ(form.findChild<QScrollArea*>("MessageScroll"), nullptr);
    TBoxAnswerer::Click("OK")(form);
  });
  ErrorDialog(lines.mid(0, 5).join('\n'));
  EXPECT_EQ(fits.Seen().size(), 1u);
}

// --- placement ------------------------------------------------------------------------------

struct PositionCase {
  const char* name;
  QPoint asked;
  // A function of the box and the work area, because the box's size depends on the font and is
  // known only after it was shown.
  std::function<QPoint(QRect box, QRect area)> expected;
};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

// One negative coordinate is an ordinary position outside the area and is moved in by the margin:
// {-1, 5} becomes 20 from the left edge with y still 5.
TEST_P(PositionTest, OnlyBothCoordinatesNegativeCentre) {
  TBoxAnswerer answerer;
  ErrorDialogAt("", "Text", GetParam().asked);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  const QRect box = answerer.Seen()[0].geometry;
  EXPECT_EQ(box.topLeft(), GetParam().expected(box, WorkArea()));
}

INSTANTIATE_TEST_SUITE_P(
    Points, PositionTest,
    ::testing::Values(
        PositionCase{"NegativeXOnly", {-1, 5},
                     [](QRect, QRect area) { return QPoint(area.left() + 20, 5); }},
        PositionCase{"NegativeYOnly", {5, -1},
                     [](QRect, QRect area) { return QPoint(5, area.top() + 20); }},
        PositionCase{"Inside", {30, 40}, [](QRect, QRect) { return QPoint(30, 40); }},
        PositionCase{"PastTheBottomRight", {5000, 5000},
                     [](QRect box, QRect area) {
                       // Uses x plus width because QRect::right() is one less than that sum. In an
                       // 800 by 600 area at the origin, a box of 300 by 150 lands at 480, 420.
                       return QPoint(area.x() + area.width() - box.width() - 20,
                                     area.y() + area.height() - box.height() - 30);
                     }},
        PositionCase{"Centred", DefaultDialogPosition,
                     [](QRect box, QRect) {
                       // Centring uses the whole screen, not the work area. On an 800 by 600
                       // screen a box of 300 by 150 goes to 250, 225.
                       const QRect screen = QGuiApplication::primaryScreen()->geometry();
                       return QPoint(screen.x() + (screen.width() - box.width()) / 2,
                                     screen.y() + (screen.height() - box.height()) / 2);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the timed box --------------------------------------------------------------------------

TModalResult ShowTimed(int seconds) {
  // Offers Yes and No but no OK, so mrOk can come only from the time running out.
  return ShowMessageDialog("", "Text", TMsgDlgType::mtConfirmation, TBtn::mbYes | TBtn::mbNo,
                           TBtn::mbYes, DefaultDialogPosition, seconds,
                           TDefaultMonitor::dmActiveForm);
}

TEST(TimedMessageDialog, UnansweredClosesItselfWithOkAndLetsEventsRun) {
  TBoxAnswerer answerer(TBoxAnswerer::Nobody());
  bool timerRan = false;
  // Fires after 100 ms, well within the box's second, and can run only if the waiting call
  // processes events.
  QTimer::singleShot(100, [&timerRan] { timerRan = true; });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ShowTimed(1), mrOk);
  // The limit is 1000 ms; the lower bound leaves room for a timer that fires slightly early.
  EXPECT_GE(clock.elapsed(), 900);
  EXPECT_TRUE(timerRan);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_TRUE(answerer.Seen()[0].form.isNull());
}

TEST(TimedMessageDialog, AnsweredGivesTheButtonsResult) {
  TBoxAnswerer answerer(TBoxAnswerer::Click("No"));
  // Five seconds give the click ample time to arrive before the box would close itself with mrOk.
  EXPECT_EQ(ShowTimed(5), mrNo);
}

}  // namespace
