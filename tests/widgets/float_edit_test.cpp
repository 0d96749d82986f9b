#include "widgets/float_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "tests/support/box_answerer.h"
#include "tests/support/separator_guard.h"
#include "widgets/message_dialogs.h"
#include "widgets/num_edit_errors.h"

namespace {

using F = TNumFloatFormat;

// A table of cases in the German number settings.
template <typename Case>
class CommaTest : public ::testing::TestWithParam<Case> {
 protected:
  TSeparatorGuard comma{','};
};

// --- the text of a value --------------------------------------------------------------------

struct FormatCase {
  const char* name;
  TNumFloatFormat format;
  uint16_t digits;
  uint16_t decimal;
  char thSeparator;
  double value;
  const char* text;
};

using FormatTest = CommaTest<FormatCase>;

TEST_P(FormatTest, ShowsTheValueInTheFormat) {
  const FormatCase& c = GetParam();
  TFloatEdit edit;
  edit.SetFloatFormat(c.format);
  edit.SetDigits(c.digits);
  edit.SetDecimal(c.decimal);
  edit.SetThSeparator(c.thSeparator);
  edit.SetValue(c.value);
  EXPECT_EQ(edit.text().toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(
        FormatCase{"FixedDefault", F::ffFixed, 10, 2, '\0', 1234.5, "1234,50"},
        FormatCase{"FixedNegative", F::ffFixed, 10, 2, '\0', -0.125, "-0,12"},
        FormatCase{"FixedBeyondThePrecision", F::ffFixed, 4, 1, '\0', 123456, "1,235E5"},
        FormatCase{"FixedGroupedByBlanks", F::ffFixed, 10, 4, ' ', 1234567.25,
                   "1 234 567,250 0"},
        FormatCase{"FixedGroupedByPoints", F::ffFixed, 10, 2, '.', -1234567.25, "-1.234.567,25"},
        FormatCase{"General", F::ffGeneral, 10, 2, '\0', 0.000125, "0,000125"},
        FormatCase{"GeneralScientific", F::ffGeneral, 4, 2, '\0', 1234567, "1,235E06"},
        FormatCase{"Exponent", F::ffExponent, 4, 2, '\0', 1234.56, "1,235E+03"},
        FormatCase{"Number", F::ffNumber, 10, 2, '\0', 1234567.891, "1.234.567,89"},
        FormatCase{"NumberIgnoresThSeparator", F::ffNumber, 10, 1, ' ', 1234.5, "1.234,5"},
        FormatCase{"Currency", F::ffCurrency, 10, 2, '\0', -1234.5, "-1.234,50 €"},
        FormatCase{"Normalized", F::ffNormalized, 5, 2, '\0', 4700, "4,7000E3"},
        FormatCase{"Prefix", F::ffPrefix, 4, 2, '\0', 4.7e-6, "4,700 µ"},
        FormatCase{"PrefixWithoutPrefix", F::ffPrefix, 4, 2, '\0', 47, "47,00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatEdit, FreshShowsZeroWithTwoDecimalsUnmodified) {
  TSeparatorGuard comma(',');
  TFloatEdit edit;
  EXPECT_EQ(edit.text(), "0,00");
  EXPECT_EQ(edit.Value(), 0);
  EXPECT_FALSE(edit.isModified());
}

TEST(FloatEdit, FormatSettingsShowTheValueAnewAndSetValueMarksAChange) {
  TSeparatorGuard comma(',');
  TFloatEdit edit;
  edit.SetValue(2.5);
  EXPECT_TRUE(edit.isModified());
  edit.SetDecimal(3);
  EXPECT_EQ(edit.text(), "2,500");
  edit.SetFloatFormat(TNumFloatFormat::ffPrefix);
  edit.SetDigits(3);
  EXPECT_EQ(edit.text(), "2,50");
  edit.SetStepMultiplier(0.5);
  edit.IncrementValue(-3);
  EXPECT_EQ(edit.Value(), 1);
  EXPECT_EQ(edit.text(), "1,00");
}

// --- reading the text -----------------------------------------------------------------------

struct ParseCase {
  const char* name;
  TNumFloatFormat format;
  char thSeparator;
  const char* text;
  bool ok;
  double value;  // 42 is the value the edit held before
};

using ParseTextTest = CommaTest<ParseCase>;

TEST_P(ParseTextTest, ReadsTheTextOrThrows) {
  const ParseCase& c = GetParam();
  TFloatEdit edit;
  edit.SetFloatFormat(c.format);
  edit.SetThSeparator(c.thSeparator);
  edit.SetValue(42);
  edit.setText(QString::fromUtf8(c.text));
  if (c.ok) {
    EXPECT_DOUBLE_EQ(edit.ParseText(), c.value);
    return;
  }
  try {
    edit.ParseText();
    ADD_FAILURE() << "no EConvertError";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' ist kein gültiger Gleitkommawert");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTextTest,
    ::testing::Values(
        ParseCase{"Empty", F::ffFixed, '\0', "", true, 42},
        ParseCase{"LoneBlank", F::ffFixed, '\0', " ", true, 42},
        ParseCase{"LonePlus", F::ffFixed, '\0', "+", true, 42},
        ParseCase{"LoneMinus", F::ffFixed, '\0', "-", true, 42},
        ParseCase{"TwoBlanks", F::ffFixed, '\0', "  ", false, 0},
        ParseCase{"MinusLetter", F::ffFixed, '\0', "-a", false, 0},
        ParseCase{"BlanksAsGroups", F::ffFixed, '\0', "1 000,5", true, 1000.5},
        ParseCase{"PointsRefused", F::ffFixed, '\0', "1.000,5", false, 0},
        ParseCase{"DecimalPointRefused", F::ffFixed, '\0', "2.5", false, 0},
        ParseCase{"Exponent", F::ffFixed, '\0', "-2,5E3", true, -2500},
        ParseCase{"PrefixLetter", F::ffFixed, '\0', "4,7k", false, 0},
        ParseCase{"PrefixForm", F::ffPrefix, '\0', "4,7 k", true, 4700},
        ParseCase{"PrefixFormMicro", F::ffPrefix, '\0', "10µ", true, 1e-5},
        ParseCase{"PrefixFormPlain", F::ffPrefix, '\0', "12,5", true, 12.5},
        ParseCase{"PrefixFormBadLetter", F::ffPrefix, '\0', "4,7 x", false, 0},
        ParseCase{"PrefixFormKeepsInnerBlanks", F::ffPrefix, '\0', "4 7k", false, 0},
        // What the edit shows, it reads back.
        ParseCase{"OwnPointGroups", F::ffFixed, '.', "1.234.567,25", true, 1234567.25},
        ParseCase{"OwnBlankGroupsInPrefixForm", F::ffPrefix, ' ', "4,700 000 0 k", true, 4700},
        ParseCase{"Number", F::ffNumber, '\0', "-1.234,50", true, -1234.5},
        ParseCase{"Currency", F::ffCurrency, '\0', "1.234,50 €", true, 1234.5}),
    [](const auto& info) { return std::string(info.param.name); });

// --- typing and leaving ---------------------------------------------------------------------

// A float edit and a field after it on a shown, active window; German number settings.
class TypingTest : public ::testing::Test {
 protected:
  TypingTest() {
    edit = new TFloatEdit(&form);
    edit->SetValue(42);
    next = new QLineEdit(&form);
    next->move(0, 40);
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    edit->selectAll();
  }

  TSeparatorGuard comma{','};
  QWidget form;
  TFloatEdit* edit;
  QLineEdit* next;
};

// The change of the text comes before the value follows it at the key's release; a value set by
// the program is there before its text.
TEST_F(TypingTest, ValueFollowsTheTextWhenTheKeyIsReleased) {
  std::vector<double> seenByChange;
  QObject::connect(edit, &QLineEdit::textChanged,
                   [this, &seenByChange] { seenByChange.push_back(edit->Value()); });
  QSignalSpy keyUps(edit, &TFloatEdit::OnKeyUp);
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(seenByChange, std::vector<double>{42});
  EXPECT_EQ(edit->Value(), 7);
  EXPECT_EQ(edit->text(), "7");
  EXPECT_EQ(keyUps.count(), 1);

  edit->IncrementValue(1);
  EXPECT_EQ(seenByChange.back(), 8);
  EXPECT_EQ(edit->text(), "8,00");
}

TEST_F(TypingTest, LeavingShowsTheValueThenSignalsExit) {
  QString shownAtExit;
  QObject::connect(edit, &TFloatEdit::OnExit, [this, &shownAtExit] { shownAtExit = edit->text(); });
  QTest::keyClicks(edit, "1 000,5");
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(shownAtExit, "1000,50");
  EXPECT_EQ(edit->Value(), 1000.5);
  EXPECT_EQ(form.focusWidget(), next);
}

TEST_F(TypingTest, ALoneMinusIsNoErrorAMinusAndALetterIs) {
  TBoxAnswerer answerer;
  QTest::keyClicks(edit, "-");
  answerer.HandlePendingEvents();  // a box for the "-" has come by now
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(edit->Value(), 42);

  QTest::keyClicks(edit, "a");
  ASSERT_TRUE(answerer.WaitForBox());
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text, "'-a' ist kein gültiger Gleitkommawert.");
  EXPECT_EQ(edit->text(), "-a");
  EXPECT_EQ(edit->Value(), 42);
}

// Qt's event dispatch does not support exceptions: a refused text is reported by the box, and no
// exception leaves the edit's own handling of the key or of the focus leaving.
TEST_F(TypingTest, RefusedTextRaisesNoExceptionThroughTheEvent) {
  edit->setText("-a");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  for (QEvent* event : std::initializer_list<QEvent*>{&release, &leave}) {
    TBoxAnswerer answerer;
    if (event == &release) {
      EXPECT_NO_THROW(edit->event(&press));
    }
    EXPECT_NO_THROW(edit->event(event));
    ASSERT_TRUE(answerer.WaitForBox());
    EXPECT_EQ(answerer.Seen()[0].text, "'-a' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(edit->Value(), 42);
  }
}

// The release of the key that closed an error box reaches the edit that caused the box; it must
// not read the bad text again and open the next box.
TEST_F(TypingTest, AReleaseWithoutItsPressInTheEditReadsNothing) {
  TBoxAnswerer answerer;
  edit->setText("-a");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(edit, &release);
  answerer.HandlePendingEvents();  // a box for the release has come by now
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(edit->Value(), 42);
}

// A message box that opens while the edit holds a bad text takes the focus from the window, not
// from the control: the edit is not left, so it reads nothing.
TEST_F(TypingTest, AnotherWindowTakingTheFocusIsNoLeaving) {
  TBoxAnswerer answerer;
  QSignalSpy exits(edit, &TFloatEdit::OnExit);
  edit->setText("-a");
  InfoDialog("Info");
  answerer.HandlePendingEvents();  // a box for a leaving has come by now
  EXPECT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(exits.count(), 0);
  EXPECT_EQ(form.focusWidget(), edit);
}

struct OwnTextCase {
  const char* name;
  TNumFloatFormat format;
  char thSeparator;
  double value;
  const char* shown;
};

class OwnTextTest : public TypingTest, public ::testing::WithParamInterface<OwnTextCase> {};

// An edit that shows group separators or a currency sign can be left without typing.
TEST_P(OwnTextTest, LeavingReadsWhatTheEditShows) {
  TBoxAnswerer answerer;
  edit->SetFloatFormat(GetParam().format);
  edit->SetThSeparator(GetParam().thSeparator);
  edit->SetValue(GetParam().value);
  EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().shown));
  QTest::keyClick(edit, Qt::Key_Tab);
  answerer.HandlePendingEvents();  // a box for the leaving has come by now
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(edit->Value(), GetParam().value);
  EXPECT_EQ(form.focusWidget(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OwnTextTest,
    ::testing::Values(OwnTextCase{"Number", F::ffNumber, '\0', 1234.5, "1.234,50"},
                      OwnTextCase{"Currency", F::ffCurrency, '\0', 1234.5, "1.234,50 €"},
                      OwnTextCase{"PointGroups", F::ffFixed, '.', 1234.5, "1.234,50"}),
    [](const auto& info) { return std::string(info.param.name); });

// A subclass's character filter drops what it refuses.
class TDigitsOnlyEdit : public TFloatEdit {
 public:
  bool AcceptsChar(QChar ch) const override { return ch.isDigit(); }
};

TEST(FloatEdit, RefusedCharactersAreDropped) {
  TSeparatorGuard comma(',');
  TDigitsOnlyEdit edit;
  edit.clear();
  QTest::keyClicks(&edit, "1a2,5");
  EXPECT_EQ(edit.text(), "125");
}

}  // namespace
