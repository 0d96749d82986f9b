// The main window's panel at the sizes the window takes: the parts list's columns, the captions
// of the settings pages, the reference field that cannot be typed into.
#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabBar>
#include <QTreeWidget>

#include "app/window/document/circuit_document.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/page_chooser.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/make_part.h"
#include "tests/app/window/window_fixture.h"

namespace {

class WindowLayoutTest : public TWindowFixture {
 protected:
  // A new circuit of the most parts, the first one variable.
  TMainForm& StartLongList() {
    TMainForm& form = Start();
    TCircuitState circuit = form.Circuit();
    for (int i = 1; i <= kMaxParts; ++i) {
      const int node = (i - 1) % kMaxNode + 1;
      circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptR, i, node, node - 1, 1000);
    }
    circuit.VarNdx = 1;
    circuit.NewVarCount = 3;
    circuit.VarValues[1] = 1000;
    circuit.VarValues[2] = 2000;
    circuit.VarValues[3] = 3000;
    form.Document().Reset(circuit, [&form] { form.ShowParts(); });
    return form;
  }
  // The sizes of the window: as it starts, 1024 x 700, and the least it can be made.
  static std::vector<QSize> Sizes(const TMainForm& form) {
    return {form.size(), QSize(1024, 700), form.minimumSizeHint()};
  }
  QList<QAbstractButton*> PageButtons() {
    return Child<TPageChooser>("pcPages")->findChildren<QAbstractButton*>();
  }
  // Every page button is wide enough for its caption and lies within the panel's width (the
  // panel scrolls only up and down).
  void ExpectPageCaptionsWhole(const QString& when) {
    const QWidget* viewport = Child<QScrollArea>("pnlData")->viewport();
    for (const QAbstractButton* button : PageButtons()) {
      const std::string what = (when + ": " + button->text()).toStdString();
      EXPECT_TRUE(button->isVisible()) << what;
      EXPECT_GE(button->width(), button->sizeHint().width()) << what;
      const int left = button->mapTo(viewport, QPoint()).x();
      EXPECT_GE(left, 0) << what;
      EXPECT_LE(left + button->width(), viewport->width()) << what;
    }
  }
};

// The tolerance column squeezed "Wert" to some 63 px, so that "1,000k (…)" was cut at 100 % and
// read "10…" in a 1024 x 700 window: the column shows a value and the start of its variable
// values at every size.
TEST_F(WindowLayoutTest, ValueColumnShowsAValueAndItsVariableMarkingAtEverySize) {
  TMainForm& form = StartLongList();
  QTreeWidget* list = Child<QTreeWidget>("lvParts");
  const QString value = list->topLevelItem(0)->text(1);
  ASSERT_EQ(value, "1,000k (1,000k,2,000k,3,000k)");
  for (const QSize size : Sizes(form)) {
    form.resize(size);
    QCoreApplication::processEvents();
    const QString where = QString("%1 x %2").arg(form.width()).arg(form.height());
    // The text as the list elides it, within the item's margins.
    const int room = list->header()->sectionSize(1) - 8;
    const QString shown = list->fontMetrics().elidedText(value, Qt::ElideRight, room);
    EXPECT_TRUE(shown.startsWith("1,000k (1")) << where.toStdString() << ": "
                                                  << shown.toStdString();
    for (const int column : {0, 2, 3}) {
      const QString text = list->topLevelItem(0)->text(column);
      EXPECT_GE(list->header()->sectionSize(column),
                list->fontMetrics().horizontalAdvance(text) + 8)
          << where.toStdString() << ", column " << column;
    }
  }
}

// The fourth page read "Tol…" behind scroll arrows, and two more pages are to come: every
// caption is whole without scrolling, the three first pages in the first row as before.
TEST_F(WindowLayoutTest, EveryPageCaptionIsWholeWithoutScrolling) {
  TMainForm& form = Start();
  TDisplaySettings* pages = form.Settings();
  EXPECT_FALSE(pages->tabBar()->isVisible());
  QStringList first;
  for (const QAbstractButton* button : PageButtons()) {
    if (button->y() == PageButtons().first()->y()) first << button->text();
  }
  EXPECT_EQ(first, (QStringList{"Tarvolin", "Ortskurve", "Linien"}));
  const int panelWidth = Child<QScrollArea>("pnlData")->width();
  ExpectPageCaptionsWhole("four pages");
  // The pages still to come, as empty places.
  pages->addTab(new QWidget, "Zeitbereich");
  pages->addTab(new QWidget, "Rauschen");
  Child<TPageChooser>("pcPages")->ShowPages();
  for (const QSize size : Sizes(form)) {
    form.resize(size);
    QCoreApplication::processEvents();
    ExpectPageCaptionsWhole(QString("six pages at %1 x %2").arg(form.width()).arg(form.height()));
  }
  EXPECT_EQ(Child<QScrollArea>("pnlData")->width(), panelWidth);
  // A button chooses its page, and a page chosen otherwise checks its button.
  QTest::mouseClick(PageButtons().at(3), Qt::LeftButton);
  EXPECT_EQ(pages->currentIndex(), 3);
  pages->setCurrentIndex(1);
  EXPECT_TRUE(PageButtons().at(1)->isChecked());
  EXPECT_FALSE(PageButtons().at(3)->isChecked());
}

// "Bezug" looked like a field to type into and ignored the typing.
TEST_F(WindowLayoutTest, ReferenceFieldLooksAndActsReadOnly) {
  Start();
  Activate();
  QLineEdit* reference = Field("edRef");
  QLineEdit* input = Field("edInput");
  EXPECT_TRUE(reference->isReadOnly());
  QTest::mouseClick(reference, Qt::LeftButton);
  EXPECT_NE(QApplication::focusWidget(), reference);
  // Its background is the window's, where a field to type into has the base colour.
  const auto background = [](QLineEdit* field) {
    return field->grab().toImage().pixelColor(field->width() - 5, field->height() / 2);
  };
  EXPECT_EQ(background(reference), reference->palette().color(QPalette::Window));
  EXPECT_EQ(background(input), input->palette().color(QPalette::Base));
  EXPECT_NE(background(reference), background(input));
}

// The empty diagram area of a new circuit said nothing of how to begin: it says so until the
// first calculation draws the diagram there.
TEST_F(WindowLayoutTest, NewCircuitsAreaSaysHowToBeginUntilItIsCalculated) {
  TMainForm& form = Start();
  const QImage hint = AreaPicture(form);
  const QColor background = form.palette().color(QPalette::Window);
  int ink = 0;
  for (int y = 0; y < hint.height(); ++y) {
    for (int x = 0; x < hint.width(); ++x) ink += hint.pixelColor(x, y) != background ? 1 : 0;
  }
  EXPECT_GT(ink, 500);
  TCircuitState circuit = form.Circuit();
  circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptR, 1, 1, 2, 1000);
  circuit.Parts[++circuit.PartCount] = MakePart(TPartType::ptC, 1, 2, 0, 1e-7);
  form.Document().Reset(circuit, [&form] { form.ShowParts(); });
  form.btnShowClick();
  ASSERT_TRUE(form.Calculated());
  EXPECT_TRUE(AreaPicture(form) == ExpectedPicture(form, TDiagramKind::dkBode));
}

}  // namespace
