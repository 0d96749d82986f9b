// The tolerance band in the window: "Diagramm | Toleranzband" (F9) with the band computed off the
// window's thread and drawn under the curves, the settings page "Toleranz" with its undo steps,
// and the parts list's tolerances.
#include <QAction>
#include <QCheckBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/window/panels/display_settings.h"
#include "app/window/results/characteristics_window.h"
#include "core/analysis/tolerance_band.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/window_fixture.h"

namespace {

// Pixels of the first output's band shade: its red mixed with three parts of white.
int ShadePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 245 && std::abs(c.green() - 191) < 6 && std::abs(c.blue() - 191) < 6) ++count;
    }
  }
  return count;
}

class ToleranceWindowTest : public TWindowFixture {
 protected:
  bool BandArrives() {
    return QTest::qWaitFor([this] { return Form().Band() != nullptr; }, 60000);
  }
};

// F9 asks for the band, which arrives from its thread and shades the page under the curves; a new
// calculation computes it again; F9 once more takes it away.
TEST_F(ToleranceWindowTest, F9ShowsTheBandUnderTheCurvesAndTakesItAway) {
  TMainForm& form = StartWithFixture("sallen_key.nwd");
  const QAction* item = Child<QAction>("ItemBand");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F9));
  // The curves' antialiased edges have a few pixels of the shade too.
  const int plain = ShadePixels(AreaPicture(form));

  QTest::keyClick(&form, Qt::Key_F9);
  EXPECT_TRUE(item->isChecked());
  ASSERT_TRUE(BandArrives());
  EXPECT_EQ(form.Band()->Used, 500);
  EXPECT_TRUE(form.Band()->WorstCase);
  EXPECT_GT(ShadePixels(AreaPicture(form)), 2 * plain + 50);

  QTest::keyClick(&form, Qt::Key_F5);
  EXPECT_TRUE(BandArrives());

  QTest::keyClick(&form, Qt::Key_F9);
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(form.Band(), nullptr);
  EXPECT_EQ(ShadePixels(AreaPicture(form)), plain);
}

// The choice is kept in the settings file, as the legend's is, and the next start shows the band.
TEST_F(ToleranceWindowTest, BandChoiceIsKeptInTheSettings) {
  StartWithFixture("sallen_key.nwd");
  Child<QAction>("ItemBand")->trigger();
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Diagram", "Band", ""), "1");
  StartWithFixture("sallen_key.nwd");
  EXPECT_TRUE(Child<QAction>("ItemBand")->isChecked());
  EXPECT_TRUE(BandArrives());
}

// The value window (F6) gets three rows per output once the band is there: the smallest and
// largest value over the samples and the deviation, and loses them with the band.
TEST_F(ToleranceWindowTest, ValueWindowShowsTheSpreadOverTheSamples) {
  TMainForm& form = StartWithFixture("sallen_key.nwd");
  QTest::keyClick(&form, Qt::Key_F6);
  TCharacteristicsWindow* values = form.ValuesWindow();
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Table().Rows.size(), 1u);
  // The value window is the active one now: the menu's item, not the main window's key.
  QAction* item = Child<QAction>("ItemBand");
  item->trigger();
  ASSERT_TRUE(BandArrives());
  const TValueTable& table = values->Table();
  ASSERT_EQ(table.Rows.size(), 4u);
  EXPECT_EQ(table.Rows[1][0].Shown, "1 Tol. min");
  EXPECT_EQ(table.Rows[3][0].Shown, "1 Tol. \u03C3");
  auto* grid = values->findChild<QTableWidget*>();
  QApplication::processEvents();
  EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "the window grew to the band's rows";
  const std::size_t edge = 6;  // f −3 dB oben
  ASSERT_EQ(table.Header[edge], "f \u22123 dB oben");
  const double nominal = std::stod(table.Rows[0][edge].Copied);
  EXPECT_LT(std::stod(table.Rows[1][edge].Copied), nominal);
  EXPECT_GT(std::stod(table.Rows[2][edge].Copied), nominal);
  EXPECT_GT(std::stod(table.Rows[3][edge].Copied), 0);
  item->trigger();
  EXPECT_EQ(values->Table().Rows.size(), 1u);
}

// A default typed on the page counts at once as one step, which undo takes back; a text that is
// no tolerance goes back to the value in force when the field is left. The list shows the
// defaults the parts take.
TEST_F(ToleranceWindowTest, SettingsPageChangesTheDefaultsAsUndoableSteps) {
  TMainForm& form = StartWithFixture("sallen_key.nwd");
  auto* tabs = form.findChild<TDisplaySettings*>();
  QWidget* page = Child<QWidget>("tsTolerance");
  tabs->setCurrentWidget(page);
  QLineEdit* r = Field("edTol0");
  const auto* list = Child<QTreeWidget>("lvParts");
  EXPECT_EQ(r->text(), "1");
  EXPECT_EQ(list->topLevelItem(0)->text(3), "1 %");
  EXPECT_EQ(list->topLevelItem(4)->text(3), "50/50 %");

  r->setFocus();
  r->selectAll();
  QTest::keyClicks(r, "2,5");
  EXPECT_EQ(form.Circuit().Tolerances.R, 2.5);
  EXPECT_TRUE(form.IsCircuitModified());
  EXPECT_EQ(Child<QAction>("ItemUndo")->text(), "&Rückgängig: Toleranzen");

  QLineEdit* c = Field("edTol2");
  c->setFocus();
  c->selectAll();
  QTest::keyClicks(c, "abc");
  r->setFocus();
  EXPECT_EQ(c->text(), "5");
  EXPECT_EQ(form.Circuit().Tolerances.C, 5);

  Child<QSpinBox>("sbSamples")->setValue(1000);
  EXPECT_EQ(form.Circuit().Tolerances.Samples, 1000);
  Child<QCheckBox>("cbWorstCase")->click();
  EXPECT_FALSE(form.Circuit().Tolerances.WorstCase);

  for (int step = 0; step < 3; ++step) Child<QAction>("ItemUndo")->trigger();
  EXPECT_EQ(form.Circuit().Tolerances, TToleranceSettings{});
  EXPECT_EQ(r->text(), "1");
  EXPECT_FALSE(form.IsCircuitModified());
}

}  // namespace
