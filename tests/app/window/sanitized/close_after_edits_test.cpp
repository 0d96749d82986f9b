// Closing the window after edits, which the address sanitizer's checking build runs as a program
// of its own: the undo history, destroyed among the window's children after the window's own
// parts, announced its emptied state to the parts that were gone, reading freed memory.
#include <QAction>
#include <QTreeWidget>

#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"

namespace {

class WindowCloseTest : public TWindowFixture {};

TEST_F(WindowCloseTest, ClosingAfterEditsReadsNoFreedMemory) {
  CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
  TMainForm& form = Start("tiefpass");
  ASSERT_TRUE(form.Calculated());
  // Steps to undo and to redo: typing, a part deleted, the deletion undone.
  QTest::keyClicks(Field("edDescription"), " 2");
  Child<QTreeWidget>("lvParts")->setCurrentItem(Child<QTreeWidget>("lvParts")->topLevelItem(0));
  {
    TBoxAnswerer yes(TBoxAnswerer::Click("Yes"));
    form.btnDelClick();
  }
  Child<QAction>("ItemUndo")->trigger();
  ASSERT_TRUE(Child<QAction>("ItemRedo")->isEnabled());
  {
    TBoxAnswerer no(TBoxAnswerer::Click("No"));  // "Schaltung speichern?"
    EXPECT_TRUE(form.close());
    EXPECT_EQ(no.Seen().size(), 1u);
  }
  Finish();
}

}  // namespace
