// The diagram leaves the window: copied to the clipboard and saved through the save dialog, here
// without a printer (the page of 21.0 × 29.48 cm). Printing is tested in print_test.cpp.
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <cstring>

#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/modal_answer.h"
#include "tests/support/write_protected_folder.h"

namespace {

// The metafile as an independent reader sees it: its SVG conversion.
std::string MetafileAsSvg(const fs::path& emf) {
  const fs::path svg = fs::path(emf).replace_extension(".emf.svg");
  CommandOutput("emf2svg-conv -i '" + emf.string() + "' -o '" + svg.string() + "' 2>&1");
  return ReadBytes(svg);
}

// The frame of a metafile header in 0.01 mm: width and height.
QSize MetafileFrame(const std::string& emf) {
  int32_t frame[4] = {};
  if (emf.size() >= 40) std::memcpy(frame, emf.data() + 24, sizeof frame);
  return {frame[2] - frame[0], frame[3] - frame[1]};
}

int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
  }
  return red;
}

class OutputCommandsTest : public TWindowFixture {
 protected:
  TMainForm& StartLowPass() {
    CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
    return Start("tiefpass");
  }
  const QMimeData& Clipboard() { return *QGuiApplication::clipboard()->mimeData(); }

  // Runs the save command; the dialog is answered by `answer`, and seen as it opened.
  void Save(const std::function<void(QFileDialog&)>& answer) {
    AnswerNextModal<QFileDialog>([this, answer](QFileDialog& dialog) {
      seen_.title = dialog.windowTitle();
      seen_.folder = dialog.directory().absolutePath().toStdString();
      seen_.name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
      seen_.filters = dialog.nameFilters();
      seen_.filter = dialog.selectedNameFilter();
      seen_.suffix = dialog.defaultSuffix();
      answer(dialog);
    });
    QTest::mouseClick(Child<QToolButton>("btnExport"), Qt::LeftButton);
  }
  // The user picks the filter, types the name and presses "Speichern".
  static std::function<void(QFileDialog&)> SaveAs(int filter, const QString& name) {
    return [filter, name](QFileDialog& dialog) {
      auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
      for (int i = 0; i < filter; ++i) QTest::keyClick(types, Qt::Key_Down);
      auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
      edit->clear();
      QTest::keyClicks(edit, name);
      auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
      QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    };
  }

  struct {
    QString title;
    std::string folder;
    QString name;
    QStringList filters;
    QString filter;
    QString suffix;
  } seen_;
};

struct TCopyCase {
  const char* name;
  bool byKey;  // Ctrl+C in the parts list, else the tool button
};
void PrintTo(const TCopyCase& c, std::ostream* os) { *os << c.name; }

class CopyTest : public OutputCommandsTest, public ::testing::WithParamInterface<TCopyCase> {};

TEST_P(CopyTest, ReplacesTheClipboardWithThePageInThreeFormats) {
  StartLowPass();
  QGuiApplication::clipboard()->setText("alter Inhalt");
  if (GetParam().byKey) {
    Activate();
    QTest::keyClick(Child<QTreeWidget>("lvParts"), Qt::Key_C, Qt::ControlModifier);
  } else {
    QTest::mouseClick(Child<QToolButton>("btnCopy"), Qt::LeftButton);
  }
  const QMimeData& data = Clipboard();
  EXPECT_EQ(data.formats(), QStringList({"image/x-emf", "image/svg+xml", "image/png"}));
  EXPECT_FALSE(data.hasText());

  // The page without printer, 21.0 × 29.48 cm, less the margins of 1 cm.
  const std::string emf = data.data("image/x-emf").toStdString();
  EXPECT_EQ(MetafileFrame(emf), QSize(19000, 27480));
  WriteText(Home() / "kopie.emf", emf);
  const std::string svg = MetafileAsSvg(Home() / "kopie.emf");
  for (const char* text : {"Tiefpass", "Amplitude", "Phase", "tiefpass.nwd"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  const QImage png = QImage::fromData(data.data("image/png"), "PNG");
  EXPECT_EQ(png.size(), QSize(1900, 2748));
  EXPECT_GT(RedPixels(png), 1000);
  EXPECT_TRUE(QSvgRenderer(data.data("image/svg+xml")).isValid());
}

INSTANTIATE_TEST_SUITE_P(Output, CopyTest,
                         ::testing::Values(TCopyCase{"ToolButton", false},
                                           TCopyCase{"CtrlC", true}),
                         [](const auto& info) { return info.param.name; });

// Results that do not belong to the circuit are not copied: the page comes without curves.
TEST_F(OutputCommandsTest, CopyWithoutCalculationGivesThePageWithoutCurves) {
  TMainForm& form = StartLowPass();
  Field("edInput")->setText("x");  // refused before anything is taken over
  {
    TBoxAnswerer answerer;
    QTest::mouseClick(Child<QToolButton>("btnShow"), Qt::LeftButton);
  }
  ASSERT_FALSE(form.Calculated());
  Child<QAction>("ItemCopy")->trigger();
  const QImage png = QImage::fromData(Clipboard().data("image/png"), "PNG");
  EXPECT_EQ(png.size(), QSize(1900, 2748));
  EXPECT_EQ(RedPixels(png), 0);
  WriteText(Home() / "leer.emf", Clipboard().data("image/x-emf").toStdString());
  EXPECT_NE(MetafileAsSvg(Home() / "leer.emf").find("Amplitude"), std::string::npos);
}

struct TProposalCase {
  const char* name;
  const char* circuit;  // the circuit file in the documents folder; empty for a new circuit
  const char* proposed;
};
void PrintTo(const TProposalCase& c, std::ostream* os) { *os << c.name; }

class SaveDialogTest : public OutputCommandsTest,
                       public ::testing::WithParamInterface<TProposalCase> {};

TEST_P(SaveDialogTest, OffersTheFolderTheNameAndTheMetafileFirst) {
  fs::create_directories(Documents());
  if (*GetParam().circuit != '\0') CopyCircuit("tiefpass.nwd", Documents() / GetParam().circuit);
  Start(GetParam().circuit);
  Save([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(seen_.title, "Diagramm als Meta-Datei speichern");
  EXPECT_EQ(seen_.folder, Documents().string());
  EXPECT_EQ(seen_.name, GetParam().proposed);
  EXPECT_EQ(seen_.filters, QStringList({"Windows-Meta-Datei (*.emf)", "SVG-Grafik (*.svg)",
                                        "PDF-Dokument (*.pdf)", "PNG-Bild (*.png)"}));
  EXPECT_EQ(seen_.filter, "Windows-Meta-Datei (*.emf)");
  EXPECT_EQ(seen_.suffix, "emf");
  // Cancelled: nothing written.
  for (const auto& entry : fs::directory_iterator(Documents())) {
    EXPECT_EQ(entry.path().extension(), ".nwd") << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Output, SaveDialogTest,
                         ::testing::Values(TProposalCase{"NewCircuit", "", ""},
                                           TProposalCase{"Filter", "Filter.nwd", "Filter"},
                                           TProposalCase{"TwoDots", "tp.alt.nwd", "tp.alt"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(OutputCommandsTest, MissingDataFolderIsNotOfferedAsTheName) {
  Start();
  ASSERT_FALSE(fs::exists(Documents()));
  Save([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(seen_.name, "");
}

struct TFormatCase {
  const char* name;
  int filter;        // position in the dialog's filter list
  const char* file;  // the file written for the name "Filter"
};
void PrintTo(const TFormatCase& c, std::ostream* os) { *os << c.name; }

class SaveFormatTest : public OutputCommandsTest,
                       public ::testing::WithParamInterface<TFormatCase> {
 protected:
  // The texts a reader of the written file finds in it.
  std::string ReadableText(const fs::path& file) {
    switch (GetParam().filter) {
      case 0: return MetafileAsSvg(file);
      case 1: {
        QSvgRenderer svg(QString::fromStdString(file.string()));
        return svg.isValid() ? ReadBytes(file) : std::string();
      }
      case 2: return CommandOutput("pdftotext '" + file.string() + "' -");
      default: return std::string();
    }
  }
};

TEST_P(SaveFormatTest, ChosenFilterDecidesTheFormatAndTheSuffix) {
  StartLowPass();
  Save(SaveAs(GetParam().filter, "Filter"));
  const fs::path file = Documents() / GetParam().file;
  ASSERT_TRUE(fs::exists(file)) << file;
  if (GetParam().filter == 3) {
    const QImage image(QString::fromStdString(file.string()), "PNG");
    EXPECT_EQ(image.size(), QSize(1900, 2748));
    EXPECT_GT(RedPixels(image), 1000);
    return;
  }
  const std::string text = ReadableText(file);
  for (const char* word : {"Tiefpass", "Amplitude", "Phase"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

INSTANTIATE_TEST_SUITE_P(Output, SaveFormatTest,
                         ::testing::Values(TFormatCase{"Emf", 0, "Filter.emf"},
                                           TFormatCase{"Svg", 1, "Filter.svg"},
                                           TFormatCase{"Pdf", 2, "Filter.pdf"},
                                           TFormatCase{"Png", 3, "Filter.png"}),
                         [](const auto& info) { return info.param.name; });

// The format a file's bytes are in, as their beginning tells.
std::string FormatOfBytes(const std::string& bytes) {
  if (bytes.rfind("\x89PNG", 0) == 0) return "png";
  if (bytes.rfind("%PDF", 0) == 0) return "pdf";
  if (bytes.size() > 44 && bytes.compare(40, 4, " EMF") == 0) return "emf";
  if (bytes.find("<svg") != std::string::npos) return "svg";
  return "?";
}

struct TExtensionCase {
  const char* name;
  int filter;         // position in the dialog's filter list
  const char* typed;  // the name typed
  const char* file;   // the file written
  const char* format;
};
void PrintTo(const TExtensionCase& c, std::ostream* os) { *os << c.name; }

class TypedExtensionTest : public OutputCommandsTest,
                           public ::testing::WithParamInterface<TExtensionCase> {};

// Regression: the filter left chosen decided the format whatever the typed name said, so
// bode.png held a metafile. A typed extension of a known format decides; without one the filter
// decides and gives its suffix.
TEST_P(TypedExtensionTest, MetafileWasWrittenIntoAFileNamedPng) {
  StartLowPass();
  TBoxAnswerer none(TBoxAnswerer::Nobody());
  Save(SaveAs(GetParam().filter, GetParam().typed));
  EXPECT_TRUE(none.Seen().empty());
  const fs::path file = Documents() / GetParam().file;
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(FormatOfBytes(ReadBytes(file)), GetParam().format);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Documents())) ++entries;
  EXPECT_EQ(entries, 2) << "the circuit and the one picture";
}

INSTANTIATE_TEST_SUITE_P(
    Output, TypedExtensionTest,
    ::testing::Values(TExtensionCase{"PngUnderEmfFilter", 0, "bode.png", "bode.png", "png"},
                      TExtensionCase{"SvgUnderPngFilter", 3, "bode.svg", "bode.svg", "svg"},
                      TExtensionCase{"CapitalPdfUnderSvgFilter", 1, "bode.PDF", "bode.PDF", "pdf"},
                      TExtensionCase{"EmfUnderPdfFilter", 2, "bode.emf", "bode.emf", "emf"},
                      TExtensionCase{"NoExtensionTakesTheFilter", 3, "bode", "bode.png", "png"},
                      TExtensionCase{"OtherExtensionTakesTheFilter", 1, "bode.v2", "bode.v2",
                                     "svg"}),
    [](const auto& info) { return info.param.name; });

// The next save offers the filter of the format last saved in, also when the typed extension
// chose it; a cancelled dialog changes nothing.
TEST_F(OutputCommandsTest, DialogOffersTheFormatLastSavedIn) {
  StartLowPass();
  const auto cancel = [](QFileDialog& dialog) { dialog.reject(); };
  Save(SaveAs(3, "a"));
  Save(cancel);
  EXPECT_EQ(seen_.filter, "PNG-Bild (*.png)");
  EXPECT_EQ(seen_.suffix, "png");
  Save(SaveAs(0, "b.svg"));
  Save(cancel);
  Save(cancel);
  EXPECT_EQ(seen_.filter, "SVG-Grafik (*.svg)");
  EXPECT_EQ(seen_.suffix, "svg");
  EXPECT_TRUE(fs::exists(Documents() / "a.png"));
  EXPECT_TRUE(fs::exists(Documents() / "b.svg"));
}

struct TReplaceCase {
  const char* name;
  const char* button;  // the answer to the question
  bool replaced;
};
void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public OutputCommandsTest,
                    public ::testing::WithParamInterface<TReplaceCase> {};

// Regression: an existing file was replaced without a question. Ja replaces it with the page
// the clipboard gets too; Nein keeps it and writes nothing.
TEST_P(ReplaceTest, ExistingFileWasReplacedWithoutAsking) {
  StartLowPass();
  const fs::path file = Documents() / "Filter.emf";
  WriteText(file, "alt");
  TBoxAnswerer boxes(TBoxAnswerer::Click(GetParam().button));
  Save(SaveAs(0, "Filter"));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(boxes.Seen()[0].text.toStdString(), file.string() + " existiert bereits. Ersetzen?");
  EXPECT_EQ(boxes.Seen()[0].captions, QStringList({"&Ja", "&Nein"}));
  if (!GetParam().replaced) {
    EXPECT_EQ(ReadBytes(file), "alt");
    return;
  }
  QTest::mouseClick(Child<QToolButton>("btnCopy"), Qt::LeftButton);
  EXPECT_EQ(ReadBytes(file), Clipboard().data("image/x-emf").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Output, ReplaceTest,
                         ::testing::Values(TReplaceCase{"Ja", "Yes", true},
                                           TReplaceCase{"Nein", "No", false}),
                         [](const auto& info) { return info.param.name; });

// The page chosen in the dialog: a paper, portrait or landscape, or the window's diagram; the
// choice is offered again next time.
TEST_F(OutputCommandsTest, SavedPageTakesThePageSizeChosen) {
  StartLowPass();
  const QWidget* area = Child<QWidget>("GrafikFeld");
  const double tenths = 254.0 / area->logicalDpiX();  // 0.1 mm per pixel of the screen
  const struct {
    int page;  // in the list "Seite:"
    const char* label;
    QSize size;  // of the PNG, at 0.1 mm per pixel: the plot field, the sheet less 1 cm margins
  } cases[] = {
      {2, "A4 quer", {2770, 1900}},
      {3, "A5 hoch", {1280, 1900}},
      {7, "wie das Diagramm im Fenster",
       {static_cast<int>(std::lround(area->width() * tenths)),
        static_cast<int>(std::lround(area->height() * tenths))}},
  };
  int shown = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QString offered;
    TBoxAnswerer replace(TBoxAnswerer::Click("Yes"));  // "Seite.png existiert bereits. Ersetzen?"
    Save([&](QFileDialog& dialog) {
      auto* pages = dialog.findChild<QComboBox*>("cbPage");
      offered = pages->currentText();
      for (int i = shown; i < c.page; ++i) QTest::keyClick(pages, Qt::Key_Down);
      EXPECT_EQ(pages->currentText(), c.label);
      SaveAs(3, "Seite")(dialog);
    });
    // The first time the printer's page, then the page chosen before.
    EXPECT_EQ(offered, shown == 0 ? "wie der Drucker" : cases[&c - cases - 1].label);
    shown = c.page;
    const QImage image(QString::fromStdString((Documents() / "Seite.png").string()), "PNG");
    EXPECT_NEAR(image.width(), c.size.width(), 2);
    EXPECT_NEAR(image.height(), c.size.height(), 2);
  }
}

TEST_F(OutputCommandsTest, FailedWriteShowsTheErrorAndKeepsTheOldFile) {
  StartLowPass();
  WriteText(Documents() / "Filter.emf", "alt");
  const TWriteProtectedFolder protection(Documents());
  if (!protection.Active()) GTEST_SKIP() << TWriteProtectedFolder::kSkipReason;
  // The replace question is answered Ja, the error with OK.
  TBoxAnswerer answerer([](TMessageForm& form) {
    const bool question = form.findChild<QPushButton*>("Yes") != nullptr;
    TBoxAnswerer::Click(question ? "Yes" : "OK")(form);
  });
  Save(SaveAs(0, "Filter"));
  ASSERT_TRUE(answerer.WaitForBox(2));
  EXPECT_EQ(answerer.Seen()[1].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[1].text.toStdString(),
            "In " + (Documents() / "Filter.emf").string() + " kann nicht geschrieben werden.");
  EXPECT_EQ(ReadBytes(Documents() / "Filter.emf"), "alt");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Documents())) ++entries;
  EXPECT_EQ(entries, 2) << "the circuit and the old picture, no half file";
}

}  // namespace
