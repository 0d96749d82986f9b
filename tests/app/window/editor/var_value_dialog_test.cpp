// The variable values dialog: the cells down the columns, reading and sorting them back, the
// Enter key, "alle löschen" and the check on OK.
#include "app/window/editor/var_value_dialog.h"

#include "tests/app/window/dialog_driver.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"
#include "tests/support/separator_guard.h"

namespace {

// Drives the variable values dialog through its real widgets and checks the count and values it
// hands back. A test presets the shared count_ and values_, then Run queues a callback for the
// next modal dialog and executes it; the callback types, looks and has to close the dialog.
// Afterwards the test compares the result, Values() for the used entries and the -1 marks for the
// rest. Cells are counted down columns of four rows, so cell k, from 0, is row k % 4, column k /
// 4.
class VarValueDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (double& v : values_) v = -1;  // marks the positions the dialog must not write
  }
  // The answer is queued first because Execute blocks until the dialog closes. The result is true
  // after OK and false after every other way out that the tests take.
  bool Run(const TPart& part, std::function<void(TDialogDriver&)> answer) {
    AnswerNextModal<TVarValueDialog>([answer](TVarValueDialog& d) {
      TDialogDriver driver(d);
      answer(driver);
    });
    return dialog_.Execute(part, count_, values_);
  }
  // Uses a 1000 Ohm resistor numbered 3, which the dialog shows as R3 and 1,000k.
  bool Run(std::function<void(TDialogDriver&)> answer) {
    return Run(MakePart(TPartType::ptR, 3, 1, 2, 1000), std::move(answer));
  }
  // The first count_ entries; begin() stands for index 1, as the array is filled from values_[1].
  // The max keeps a negative count from giving an end before the beginning.
  std::vector<double> Values() const {
    return {values_.begin(), values_.begin() + std::max(0, count_)};
  }

  // Numbers are shown with a comma while the fixture lives, as in 500,0. Being declared before
  // dialog_, the guard is set before the dialog is built and released after it is destroyed.
  TSeparatorGuard comma_{','};
  TVarValueDialog dialog_;
  int32_t count_ = 0;
  TVarArr values_;
};

struct TCellsCase {
  const char* name;
  std::vector<QString> typed;  // cell by cell down the columns, Enter after each
  std::vector<double> values;
};

class CellsTest : public VarValueDialogTest, public ::testing::WithParamInterface<TCellsCase> {};

TEST_P(CellsTest, NonEmptyCellsAreReadDownTheColumnsAndSorted) {
  EXPECT_TRUE(Run([](TDialogDriver& u) {
    u.TypeCells(GetParam().typed);
    u.Ok();
  }));
  EXPECT_EQ(Values(), GetParam().values);
  // Entries behind the count must still hold the mark from SetUp: with three values, indices 4 to
  // 20 are checked; with twenty, the loop has nothing to do.
  for (int k = count_ + 1; k <= kMaxVarValues; ++k) EXPECT_EQ(values_[k], -1) << k;
}

// Highest number first, so a dialog that skipped sorting would fail against Ascending.
std::vector<QString> Descending(int n) {
  std::vector<QString> texts;
  for (int v = n; v >= 1; --v) texts.push_back(QString::number(v));
  return texts;
}

std::vector<double> Ascending(int n) {
  std::vector<double> values;
  for (int v = 1; v <= n; ++v) values.push_back(v);
  return values;
}

// An empty cell adds nothing, while a single blank counts as a value of 0. In GapsSkipped the "3"
// is typed seventh, index 6, which is row 2 of the second column; 4, 2 and 3 come back as 2, 3, 4.
INSTANTIATE_TEST_SUITE_P(
    VarValueDialog, CellsTest,
    ::testing::Values(TCellsCase{"InAnyOrder", {"2k", "500", "1k"}, {500, 1000, 2000}},
                      TCellsCase{"SecondColumnOnly", {"", "", "", "", "3", "1"}, {1, 3}},
                      TCellsCase{"GapsSkipped", {"4", "", "2", "", "", "", "3"}, {2, 3, 4}},
                      TCellsCase{"BlankCellIsZero", {"5", " "}, {0, 5}},
                      TCellsCase{
                          "DuplicatesKept", {"1k", "500", "1k", "500"}, {500, 500, 1000, 1000}},
                      TCellsCase{"AllTwentyCells", Descending(20), Ascending(20)},
                      TCellsCase{"NoneGivesNoValues", {}, {}}),
    [](const ::testing::TestParamInfo<TCellsCase>& info) { return info.param.name; });

TEST_F(VarValueDialogTest, ShowsThePartAndTheValuesDownTheFirstColumn) {
  count_ = 3;
  values_[1] = 500;
  values_[2] = 1000;
  values_[3] = 2000;
  EXPECT_TRUE(Run([](TDialogDriver& u) {
    EXPECT_EQ(u.Text("edName"), "R3");
    EXPECT_EQ(u.Text("edValue"), "1,000k");
    EXPECT_EQ(u.Text("lbUnits"), "Ohm");
    // One text per cell, all empty, so the cells after the three values are checked to be blank
    // too.
    QStringList expected(kMaxVarValues, "");
    expected[0] = "500,0";
    expected[1] = "1,000k";
    expected[2] = "2,000k";
    EXPECT_EQ(u.Cells(), expected);
    u.Ok();
  }));
  EXPECT_EQ(Values(), (std::vector<double>{500, 1000, 2000}));
}

struct TUnitCase {
  const char* name;
  TPartType type;
  const char* unit;
};

class UnitTest : public VarValueDialogTest, public ::testing::WithParamInterface<TUnitCase> {};

TEST_P(UnitTest, UnitOfThePartsType) {
  // The result of Run is ignored, since the dialog is cancelled and the check sits inside the
  // callback.
  Run(MakePart(GetParam().type, 2, 1, 2, 1e-3), [](TDialogDriver& u) {
    EXPECT_EQ(u.Text("lbUnits"), GetParam().unit);
    u.Cancel();
  });
}

INSTANTIATE_TEST_SUITE_P(VarValueDialog, UnitTest,
                         ::testing::Values(TUnitCase{"Resistor", TPartType::ptR, "Ohm"},
                                           TUnitCase{"Coil", TPartType::ptL, "H"},
                                           TUnitCase{"Capacitor", TPartType::ptC, "F"},
                                           TUnitCase{"OpAmp", TPartType::ptOP, ""}),
                         [](const ::testing::TestParamInfo<TUnitCase>& info) {
                           return info.param.name;
                         });

TEST_F(VarValueDialogTest, EnterWalksDownTheColumnsAndFromTheLastCellToTheFirst) {
  EXPECT_FALSE(Run([](TDialogDriver& u) {
    std::vector<std::pair<int, int>> walked;
    for (int k = 0; k < kMaxVarValues; ++k) {
      u.GridKey(Qt::Key_Return);
      walked.push_back(u.CurrentCell());
    }
    std::vector<std::pair<int, int>> expected;
    // After k presses the current cell is k: five presses give row 1, column 1. The twentieth
    // gives 20 % 20 = 0, back at row 0, column 0.
    for (int k = 1; k <= kMaxVarValues; ++k) expected.emplace_back(k % 20 % 4, k % 20 / 4);
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(u.Dialog().isVisible());  // Enter is not OK
    u.Cancel();
  }));
}

// Tab walks the cells as Enter does and leaves the grid after the last one; Shift+Tab walks back
// and leaves before the first. What was typed is kept.
TEST_F(VarValueDialogTest, TabWalksTheCellsLikeEnterAndLeavesAtTheEnds) {
  EXPECT_TRUE(Run([](TDialogDriver& u) {
    u.GridType("100");
    std::vector<std::pair<int, int>> walked;
    // Nineteen tabs lead from the first cell to the last, row 3 and column 4, so the expected
    // positions need no wrap as they do for Enter.
    for (int k = 1; k < kMaxVarValues; ++k) {
      u.GridKey(Qt::Key_Tab);
      walked.push_back(u.CurrentCell());
    }
    std::vector<std::pair<int, int>> expected;
    for (int k = 1; k < kMaxVarValues; ++k) expected.emplace_back(k % 4, k / 4);
    EXPECT_EQ(walked, expected);
    u.GridType("200");
    u.GridKey(Qt::Key_Tab);  // after the last cell: out of the grid
    const QWidget* grid = u.Get<QWidget>("sgVar");
    EXPECT_FALSE(grid->isAncestorOf(u.Dialog().focusWidget()));
    EXPECT_EQ(u.Cells().first(), "100");
    EXPECT_EQ(u.Cells().last(), "200");

    // The focus has left the grid by now, so the second cell is made current and the grid focused
    // again before walking back.
    u.Get<QTableWidget>("sgVar")->setCurrentCell(1, 0);
    u.Get<QWidget>("sgVar")->setFocus(Qt::TabFocusReason);
    u.GridKey(Qt::Key_Backtab);
    EXPECT_EQ(u.CurrentCell(), std::make_pair(0, 0));
    u.GridKey(Qt::Key_Backtab);  // before the first cell: out of the grid
    EXPECT_FALSE(grid->isAncestorOf(u.Dialog().focusWidget()));
    u.Ok();
  }));
}

TEST_F(VarValueDialogTest, CurrentCellIsAlwaysBeingEdited) {
  Run([](TDialogDriver& u) {
    const auto* grid = u.Get<QTableWidget>("sgVar");
    // A cell editor is a line edit placed directly in the grid's viewport; the parent check rules
    // out the dialog's other line edits. The cast gives null without a focus widget, so the parent
    // is not read then.
    const auto editing = [&] {
      const QWidget* focus = u.Dialog().focusWidget();
      return qobject_cast<const QLineEdit*>(focus) != nullptr &&
             focus->parentWidget() == grid->viewport();
    };
    EXPECT_TRUE(editing());  // at once when the dialog opens
    u.GridKey(Qt::Key_Return);
    EXPECT_TRUE(editing());
    u.Click("btnDelete");
    EXPECT_FALSE(editing());
    for (int i = 0; i < 3; ++i) u.GridKey(Qt::Key_Tab);  // OK, Abbrechen, back to the grid
    EXPECT_TRUE(editing());
    u.Cancel();
  });
}

// Regression: OK read the shown texts back, so 4,7123k became 4,712k. Cells left as shown keep
// their exact values; a changed cell is read from its text.
TEST_F(VarValueDialogTest, OkCutTheValuesToTheShownDigits) {
  const std::vector<double> exact = {333.333, 4712.3, 10012.5};
  for (const bool changeSecond : {false, true}) {
    SCOPED_TRACE(changeSecond ? "second cell changed" : "nothing changed");
    // 20k replaces 4712.3 and sorts behind 10012.5. The two untouched values stay exact, although
    // 10012.5 has more digits than its cell shows.
    count_ = 3;
    // OK writes into the array, so the second round has to start from the exact values again.
    for (int k = 1; k <= 3; ++k) values_[k] = exact[k - 1];
    EXPECT_TRUE(Run([changeSecond](TDialogDriver& u) {
      if (changeSecond) {
        u.GridKey(Qt::Key_Return);
        // The shown text must be gone before 20k is typed, or the two would run together.
        u.GridKey(Qt::Key_Backspace);
        u.GridType("20k");
      }
      u.Ok();
    }));
    const std::vector<double> changed = {333.333, 10012.5, 20000};
    EXPECT_EQ(Values(), changeSecond ? changed : exact);
  }
}

TEST_F(VarValueDialogTest, BadCellKeepsTheDialogOpenWithOneBox) {
  count_ = 1;
  values_[1] = 47;
  TBoxAnswerer answerer;
  EXPECT_TRUE(Run([&answerer](TDialogDriver& u) {
    u.TypeCells({"x", "2k", "1.5"});
    // Kept to prove that the refused OK changes no cell, neither the bad "x" nor the good ones.
    const QStringList typed = u.Cells();
    u.Ok();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Fehler");
    EXPECT_EQ(answerer.Seen()[0].text, "Fehler bei Werteangabe!");
    EXPECT_TRUE(u.Dialog().isVisible());
    EXPECT_EQ(u.Cells(), typed);
    // Emptying the cells removes the bad entry, so the second OK is accepted and gives a count of
    // 0.
    u.Click("btnDelete");
    EXPECT_EQ(u.Cells(), QStringList(kMaxVarValues, ""));
    u.Ok();
  }));
  EXPECT_EQ(count_, 0);
}

TEST_F(VarValueDialogTest, EveryWayOutButOkChangesNothing) {
  const std::function<void(TDialogDriver&)> ways[] = {
      [](TDialogDriver& u) { u.Cancel(); },
      [](TDialogDriver& u) {
        u.GridKey(Qt::Key_Escape);  // leaves the cell editor
        u.GridKey(Qt::Key_Escape);
      },
      [](TDialogDriver& u) { u.Dialog().close(); },
  };
  for (const auto& way : ways) {
    // Set anew for each way, so that one that wrote its cells could not affect the next.
    count_ = 1;
    values_[1] = 47;
    EXPECT_FALSE(Run([&way](TDialogDriver& u) {
      u.TypeCells({"1", "2"});
      way(u);
    }));
    EXPECT_EQ(Values(), std::vector<double>{47});
    // The second typed cell would have landed here if a cancelled dialog wrote its values.
    EXPECT_EQ(values_[2], -1);
  }
}

}  // namespace
