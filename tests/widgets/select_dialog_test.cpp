/*
 * Runs the selection dialog modally and answers it through its real buttons, keys and check box. A
 * test first arms AnswerNextModal and then makes the call that blocks; the armed function runs
 * inside the dialog's loop, looks at the widgets and closes the dialog, which lets the call
 * return. The result is the index of the pressed button, plus 256 when the option is ticked, or -1
 * when the dialog is closed without a choice.
 */
#include "widgets/select_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "tests/support/modal_answer.h"
#include "tests/widgets/qt_print.h"

namespace {

// The tests rely on the order of this list: the caller's buttons by index, then the closing button
// last.
std::vector<QPushButton*> ButtonsOf(QWidget* dialog) {
  const auto found = dialog->findChildren<QPushButton*>();
  return {found.begin(), found.end()};
}

// The question the directory chooser asks before deleting a folder.
int AskDelete(std::function<void(TSelectDialog*)> answer) {
  // Armed before the call below, which does not return until the dialog is closed.
  AnswerNextModal<TSelectDialog>(std::move(answer));
  return ShowSelectDialog("Verzeichnis löschen", "Lösche \"/tmp/x\"", TMsgDlgType::mtConfirmation,
                          {TFontStyle::fsBold}, {"Endgültig", "In Papierkorb"});
}

// Each row of the table: the caller's buttons and, for every button including the closing one,
// its column and row in the grid.
struct LayoutCase {
  const char* name;
  QStringList buttons;
  std::vector<QPoint> cells;
};

// With the closing button counted, three buttons make four: a full row and one left over, which
// goes to column 2 of row 1. Four make five, so the last row starts at column 1.
TEST(SelectDialog, ButtonsFillRowsOfThreeAndTheLastRowEndsAtTheRight) {
  const LayoutCase cases[] = {
      {"two buttons, one row", {"Endgültig", "In Papierkorb"}, {{0, 0}, {1, 0}, {2, 0}}},
      {"three buttons, closing alone", {"A", "B", "C"}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
      {"four buttons", {"A", "B", "C", "D"}, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}}},
      {"five buttons", {"A", "B", "C", "D", "E"}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
  };
  TSelectDialog dialog;  // one dialog for all: each call must lay out its own buttons only
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The captures by reference hold because the function runs during Execute below, within the
    // same pass of the loop.
    AnswerNextModal<TSelectDialog>([&](TSelectDialog* shown) {
      const std::vector<QPushButton*> buttons = ButtonsOf(shown);
      ASSERT_EQ(buttons.size(), c.cells.size());
      // Button sizes depend on font and text, so the first button serves as the measure for the
      // whole grid.
      const QRect first = buttons.front()->geometry();
      const int pitchX = first.width() + 5;
      // Scales the height by 30/26, and the added 13, half of 26, rounds to the nearest pixel: a
      // height of 26 gives 30, a height of 30 gives 35.
      const int pitchY = (first.height() * 30 + 13) / 26;
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->text(),
                  static_cast<qsizetype>(i) < c.buttons.size() ? c.buttons[i] : "Abbrechen");
        EXPECT_EQ(buttons[i]->geometry(),
                  QRect(50 + c.cells[i].x() * pitchX, first.top() + c.cells[i].y() * pitchY,
                        first.width(), first.height()));
        EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width());
      }
      // 50 on the left, three widths with two gaps of 5, and 10 on the right add up to three
      // widths plus 70.
      EXPECT_EQ(shown->width(), 3 * first.width() + 70);
      EXPECT_EQ(shown->height(), buttons.back()->y() + pitchY + 5);
      EXPECT_EQ(QApplication::focusWidget(), buttons.back());
      // Escape ends the modal loop; without it Execute would not return.
      QTest::keyClick(shown, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Execute({-1, -1}, "Titel", "Frage", TMsgDlgType::mtWarning, {}, c.buttons, "",
                             0, -1, ""),
              -1);
  }
}

TEST(SelectDialog, DeleteQuestionShowsBoldCaptionIconAndNoOption) {
  AskDelete([](TSelectDialog* shown) {
    EXPECT_EQ(shown->windowTitle(), "Verzeichnis löschen");
    const auto* caption = shown->findChild<QLabel*>("lbCaption");
    EXPECT_EQ(caption->text(), "Lösche \"/tmp/x\"");
    EXPECT_TRUE(caption->font().bold());
    EXPECT_TRUE(caption->geometry().bottom() < ButtonsOf(shown).front()->y());
    EXPECT_FALSE(shown->findChild<QLabel*>("imgIcon")->pixmap().isNull());
    // The check box exists even when no option is asked for, so the test looks for a hidden one,
    // not a missing one.
    EXPECT_TRUE(shown->findChild<QCheckBox*>("cbOption")->isHidden());
    shown->close();
  });
}

// How a case answers: what it does with the shown dialog.
struct AnswerCase {
  const char* name;
  // The button's index, plus 256 to tick the option: 256 + 2 focuses the third button with the
  // option ticked. -1 selects no button.
  int preSelection;
  std::function<void(TSelectDialog*)> act;
  int expected;
};

// An index equal to the number of the caller's buttons hits the closing button, as 3 does in the
// table below.
void Click(TSelectDialog* dialog, int index) {
  QTest::mouseClick(ButtonsOf(dialog).at(index), Qt::LeftButton);
}

// Closing gives -1 even with the option ticked. The first button with the option ticked gives 0 +
// 256, and after the user unticks it plain 0. A preselection of 7 matches none of the three
// buttons, and Enter then gives -1, as the closing button does.
TEST(SelectDialog, AnswersCarryTheButtonAndTheOption) {
  const AnswerCase cases[] = {
      {"Esc", -1, [](TSelectDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, -1},
      {"close box", -1, [](TSelectDialog* d) { d->close(); }, -1},
      {"closing button", -1, [](TSelectDialog* d) { Click(d, 3); }, -1},
      {"closing button, option ticked", 256 + 1, [](TSelectDialog* d) { Click(d, 3); }, -1},
      {"second button", -1, [](TSelectDialog* d) { Click(d, 1); }, 1},
      {"first button, option ticked", 256 + 1, [](TSelectDialog* d) { Click(d, 0); }, 256},
      {"Enter on the preselected button", 256 + 2,
       [](TSelectDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
       256 + 2},
      {"option unticked by the user", 256,
       [](TSelectDialog* d) {
         auto* option = d->findChild<QCheckBox*>("cbOption");
         // Clicks near the left edge, where the tick box is; the middle of a wide check box may
         // lie beyond its text and miss.
         QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
         Click(d, 0);
       },
       0},
      {"preselection beyond the buttons", 7,
       [](TSelectDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, -1},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A timer answers one dialog and then deletes itself, so each case arms a new one.
    AnswerNextModal<TSelectDialog>(c.act);
    EXPECT_EQ(ShowSelectDialog("Auswahl", "Welche?", TMsgDlgType::mtInformation, {},
                               {"Eins", "Zwei", "Drei"}, "Für alle", 0, c.preSelection),
              c.expected);
  }
}

TEST(SelectDialog, PreselectionFocusesItsButtonAndTicksTheOption) {
  AnswerNextModal<TSelectDialog>([](TSelectDialog* shown) {
    EXPECT_EQ(QApplication::focusWidget(), ButtonsOf(shown).at(1));
    EXPECT_TRUE(shown->findChild<QCheckBox*>("cbOption")->isChecked());
    shown->close();
  });
  ShowSelectDialog("Auswahl", "Welche?", TMsgDlgType::mtError, {}, {"Eins", "Zwei"}, "Für alle", 0,
                   256 + 1);
}

TEST(SelectDialog, LongCaptionWrapsAndPushesTheButtonsDown) {
  // Opens the dialog with the given caption and copies its measures out before closing it, so that
  // two captions can be compared afterwards.
  const auto shape = [](const QString& caption) {
    QRect label, button;
    int height = 0;
    AnswerNextModal<TSelectDialog>([&](TSelectDialog* shown) {
      label = shown->findChild<QLabel*>("lbCaption")->geometry();
      button = ButtonsOf(shown).front()->geometry();
      height = shown->height();
      shown->close();
    });
    ShowSelectDialog("Auswahl", caption, TMsgDlgType::mtCustom, {}, {"Eins"}, "Für alle");
    return std::tuple(label, button, height);
  };
  const auto [shortLabel, shortButton, shortHeight] = shape("Kurz?");
  const auto [longLabel, longButton, longHeight] =
      shape(QString("Eine sehr lange Frage, die über mehrere Zeilen gehen muss. ").repeated(4));
  // The dialog is 3 x 105 + 70 = 385 wide for buttons of 105; less 50 on the left and 10 on the
  // right, the caption gets 325.
  EXPECT_EQ(longLabel.width(), 3 * 105 + 70 - 60);
  EXPECT_GT(longLabel.height(), 2 * shortLabel.height());
  // Buttons and dialog height grow by exactly what the caption grows, so the spacing around them
  // stays the same.
  EXPECT_EQ(longButton.top() - shortButton.top(), longLabel.height() - shortLabel.height());
  EXPECT_EQ(longHeight - shortHeight, longLabel.height() - shortLabel.height());
}

}  // namespace
