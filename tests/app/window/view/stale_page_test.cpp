// A page names the values its curves were calculated with: after an edit that is not calculated
// yet, the legend on the screen and an exported page still describe the calculated circuit.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/window/editor/var_value_dialog.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/dialog_driver.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/modal_answer.h"

namespace {

class StalePageTest : public TWindowFixture {
 protected:
  // The low-pass with C1 stepped through 2,2n and 4,7n, calculated, its legend shown.
  TMainForm& StartCalculatedFamily() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    TMainForm& form = Start("tiefpass");
    SetValues({"2,2n", "4,7n"});
    QTest::mouseClick(Child<QToolButton>("btnShow"), Qt::LeftButton);
    Child<QAction>("ItemLegend")->setChecked(true);
    EXPECT_TRUE(form.Calculated());
    return form;
  }

  // "variabel" on C1 with these values, confirmed.
  void SetValues(const std::vector<QString>& cells) {
    auto* list = Child<QTreeWidget>("lvParts");
    const QTreeWidgetItem* row = list->findItems("C1", Qt::MatchExactly, 0).value(0);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    const TPendingAnswer waiting = AnswerNextModal<TVarValueDialog>([cells](TVarValueDialog& d) {
      TDialogDriver driver(d);
      driver.TypeCells(cells);
      driver.Ok();
    });
    QTest::mouseClick(Child<QPushButton>("btnVar"), Qt::LeftButton);
    waiting.Cancel();
  }

  // The page exported as an SVG file by "Grafik speichern", its text.
  std::string ExportedSvg() {
    AnswerNextModal<QFileDialog>([](QFileDialog& dialog) {
      dialog.selectNameFilter(QStringLiteral("SVG-Grafik (*.svg)"));
      auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
      edit->clear();
      QTest::keyClicks(edit, QStringLiteral("seite.svg"));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(Child<QToolButton>("btnExport"), Qt::LeftButton);
    return ReadBytes(Documents() / "seite.svg");
  }
};

TEST_F(StalePageTest, LegendKeepsTheCalculatedValuesAfterAnEditWithoutAnzeigen) {
  TMainForm& form = StartCalculatedFamily();
  const QImage calculated = AreaPicture(form);
  SetValues({"1n", "4,7n"});
  ASSERT_EQ(form.Circuit().VarValues[1], 1e-9);
  // Any repaint, a resize say, draws the page again from the results.
  form.resize(form.width() + 40, form.height());
  form.resize(form.width() - 40, form.height());
  EXPECT_TRUE(AreaPicture(form) == calculated);
}

TEST_F(StalePageTest, ExportedPageNamesTheCalculatedValues) {
  TMainForm& form = StartCalculatedFamily();
  SetValues({"1n", "4,7n"});
  ASSERT_EQ(form.Circuit().VarValues[1], 1e-9);
  const std::string svg = ExportedSvg();
  EXPECT_NE(svg.find("2,200n"), std::string::npos);
  EXPECT_EQ(svg.find("1,000n"), std::string::npos);
}

}  // namespace
