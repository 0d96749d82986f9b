// Printing and the printer set-up against a private CUPS server with the queues Laser (A4, the
// default) and Letter (US Letter): the job is read back from the file its queue wrote.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <regex>

#include "diagram/diagram_layout.h"
#include "diagram/page_setup.h"
#include "tests/app/window/cups_queue.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"

namespace {

constexpr double kPtPerCm = 72 / 2.54;

// A word of pdftotext's boxes in points from the page's top-left corner; all -1 when missing.
struct TWordBox {
  double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};

std::vector<TWordBox> FindWords(const std::string& html, const std::string& word) {
  const std::regex re(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">" +
      word + "</word>");
  std::vector<TWordBox> boxes;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    boxes.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return boxes;
}

TWordBox FindWord(const std::string& html, const std::string& word) {
  const std::vector<TWordBox> boxes = FindWords(html, word);
  return boxes.empty() ? TWordBox{} : boxes.front();
}

class CupsOutputTest : public TWindowFixture {
 protected:
  void SetUp() override {
    if (!UnderPrivateCups()) {
      GTEST_SKIP() << "runs under tests/private-cups.sh (ctest window_printers)";
    }
    TWindowFixture::SetUp();
  }

  TMainForm& StartLowPass() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    return Start("tiefpass");
  }

  // Prints with Yes to the question; the file the queue wrote, once the job is done.
  fs::path Print(const std::string& queue) {
    const fs::path out = cups::OutputFile(queue);
    fs::remove(out);
    TBoxAnswerer answerer(TBoxAnswerer::Click("Yes"));
    QTest::mouseClick(Child<QToolButton>("btnPrint"), Qt::LeftButton);
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(cups::WaitForJobs());
    return out;
  }

  // The printer set-up: the user picks the queue, then confirms or cancels.
  void SetUpPrinter(const QString& queue, bool confirm) {
    AnswerNextModal<QPrintDialog>([queue, confirm](QPrintDialog& dialog) {
      auto* printers = dialog.findChild<QComboBox*>("printers");
      printers->setCurrentIndex(printers->findText(queue));
      auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
      QTest::mouseClick(buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                        Qt::LeftButton);
    });
    Child<QAction>("ItemPrintSetup")->trigger();
  }

  QString StatusText() { return Form().statusBar()->findChild<QLabel*>()->text(); }
};

TEST_F(CupsOutputTest, PrintsTheLowPassWithItsTitleAndTextsAtThePlacesOfThePage) {
  TMainForm& form = StartLowPass();
  const fs::path out = cups::OutputFile("Laser");
  ASSERT_FALSE(out.empty());
  fs::remove(out);
  TBoxAnswerer answerer(TBoxAnswerer::Click("Yes"));
  QTest::mouseClick(Child<QToolButton>("btnPrint"), Qt::LeftButton);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text, "Ausdruck auf Laser starten?");
  ASSERT_TRUE(cups::WaitForJobs());
  ASSERT_TRUE(fs::exists(out));

  const std::string info = CommandOutput("pdfinfo '" + out.string() + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Tarvolin: Tiefpass\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595.* x 842.* \\(A4\\)"))) << info;

  // The plot field lies 1 cm inside the printable area, whose top-left corner is the queue's
  // margins away from the paper's. Positions in page centimetres from the printable area's
  // lower-left corner; the PDF's in points from the paper's top-left corner.
  const QMarginsF margin = MakePrinter(QPrinterInfo::printerInfo("Laser"))
                               ->pageLayout()
                               .margins(QPageLayout::Millimeter);
  const TFPoint page = form.PrSize();
  const auto x = [&](double cm) { return (margin.left() / 10 + cm) * kPtPerCm; };
  const auto y = [&](double cm) { return (margin.top() / 10 + page.Y - cm) * kPtPerCm; };
  const TBodeLayout l = BodeLayout({1, page.Y - 1, page.X - 1, 1});
  const std::string html = CommandOutput("pdftotext -bbox '" + out.string() + "' -");
  const struct {
    std::string word;
    double x;  // its left end, or its right end when right-aligned
    bool right;
    double baseline;
  } places[] = {
      {"Amplitude", 1.2, false, l.Amplitude.y0 + l.Amplitude.h + 0.4},
      {"Phase", 1.2, false, l.Phase.y0 + l.Phase.h + 0.4},
      {"Tarvolin", 1.2, false, 1.25},
      {"\\(" + TodayPageDate() + "\\)", page.X - 1.2, true, 1.25},
  };
  for (const auto& p : places) {
    const TWordBox box = FindWord(html, p.word);
    EXPECT_NEAR(p.right ? box.xMax : box.xMin, x(p.x), 2) << p.word;
    // The box reaches below the baseline by the descent.
    EXPECT_NEAR(box.yMax, y(p.baseline), 4) << p.word;
  }
  EXPECT_GT(FindWord(html, "tiefpass\\.nwd").xMin, x(page.X / 2)) << "the footer's right half";
  EXPECT_NEAR(FindWord(html, "Tiefpass").yMin, y(page.Y - 1), 4) << "the header at the top";
  // The frequency unit under the right end of each panel.
  const std::vector<TWordBox> units = FindWords(html, "f/Hz");
  ASSERT_EQ(units.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TPanelFrame& panel = i == 0 ? l.Amplitude : l.Phase;
    EXPECT_NEAR(units[i].xMax, x(panel.xr), 2) << i;
    EXPECT_GT(units[i].yMin, y(panel.y0)) << i;
    EXPECT_LT(units[i].yMax, y(panel.y0 - 1.2)) << i;
  }
}

TEST_F(CupsOutputTest, NoToTheQuestionStartsNoJob) {
  StartLowPass();
  const int jobs = cups::JobCount();
  TBoxAnswerer answerer(TBoxAnswerer::Click("No"));
  Child<QAction>("ItemPrint")->trigger();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  // A job reaches the server while the command runs, or from an event that it posted.
  QCoreApplication::processEvents();
  EXPECT_EQ(cups::JobCount(), jobs);
}

struct TSetUpCase {
  const char* name;
  const char* queue;  // picked in the dialog
  bool confirm;
  const char* printer;  // the printer afterwards
  bool letter;          // on US Letter afterwards, else on A4
};
void PrintTo(const TSetUpCase& c, std::ostream* os) { *os << c.name; }

class CupsSetUpTest : public CupsOutputTest, public ::testing::WithParamInterface<TSetUpCase> {};

// A printer of other paper gives the screen page other proportions at once, the next job goes
// to that printer on its paper, and the printer is kept for the next start.
TEST_P(CupsSetUpTest, PrinterOfOtherPaperChangesThePageAtOnce) {
  const TSetUpCase& c = GetParam();
  TMainForm& form = StartLowPass();
  const TFPoint a4 = form.PrSize();
  const QImage before = AreaPicture(form);
  SetUpPrinter(c.queue, c.confirm);
  EXPECT_EQ(form.PrtName(), c.printer);
  EXPECT_EQ(StatusText().toStdString(), std::string(" Ausgabe nach ") + c.printer);
  // US Letter is wider and lower than A4.
  EXPECT_EQ(form.PrSize().X > a4.X, c.letter);
  EXPECT_EQ(form.PrSize().Y < a4.Y, c.letter);
  const QImage after = AreaPicture(form);
  EXPECT_EQ(after == before, !c.letter);
  EXPECT_EQ(after, ExpectedPicture(form, TDiagramKind::dkBode));

  const fs::path out = Print(c.printer);
  const std::string info = CommandOutput("pdfinfo '" + out.string() + "'");
  EXPECT_TRUE(std::regex_search(
      info, std::regex(c.letter ? "Page size: +612.* x 792.*" : "Page size: +595.* x 842.*")))
      << info;
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Printer", "Name", "?"), c.printer);
}

INSTANTIATE_TEST_SUITE_P(
    CupsOutput, CupsSetUpTest,
    ::testing::Values(TSetUpCase{"OtherPrinter", "Letter", true, "Letter", true},
                      TSetUpCase{"SamePrinter", "Laser", true, "Laser", false},
                      TSetUpCase{"Cancelled", "Letter", false, "Laser", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
