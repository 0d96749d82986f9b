#include "app/window/output/diagram_file_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <filesystem>

#include "app/presentation/window_messages.h"
#include "app/window/output/replace_question.h"
#include "core/base/file_utils.h"
#include "core/model/paper_size.h"

namespace {

struct TDiagramFilter {
  const char* filter;
  const char* suffix;
  TExportFormat format;
};

constexpr TDiagramFilter kFilters[] = {
    {"Windows-Meta-Datei (*.emf)", "emf", TExportFormat::efEmf},
    {"SVG-Grafik (*.svg)", "svg", TExportFormat::efSvg},
    {"PDF-Dokument (*.pdf)", "pdf", TExportFormat::efPdf},
    {"PNG-Bild (*.png)", "png", TExportFormat::efPng},
};

const TDiagramFilter& FilterNamed(const QString& text) {
  for (const TDiagramFilter& f : kFilters) {
    if (text == QString::fromUtf8(f.filter)) return f;
  }
  return kFilters[0];
}

const TDiagramFilter& FilterOf(TExportFormat format) {
  for (const TDiagramFilter& f : kFilters) {
    if (f.format == format) return f;
  }
  return kFilters[0];
}

// The row of page sizes below the file type: the dialog's own grid takes it.
QComboBox* AddPageChoice(QFileDialog& dialog, int chosen) {
  auto* pages = new QComboBox(&dialog);
  pages->setObjectName(QStringLiteral("cbPage"));
  pages->addItem(QString::fromUtf8(msg::kPrinterPageItem));
  for (const TPaperChoice& c : PaperChoices()) pages->addItem(QString::fromUtf8(c.label));
  pages->addItem(QString::fromUtf8(msg::kWindowPageItem));
  pages->setCurrentIndex(chosen);
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid != nullptr) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8(msg::kPageLabel), &dialog), row, 0);
    grid->addWidget(pages, row, 1);
  }
  return pages;
}

}  // namespace

int WindowPageChoice() { return static_cast<int>(PaperChoices().size()) + 1; }

std::string ProposedDiagramName(const std::string& SchName) {
  return RemoveExtension(std::filesystem::path(SchName).filename().string());
}

bool ChooseDiagramFile(QWidget* parent, const std::string& folder, const std::string& name,
                       TDiagramFile& chosen) {
  QFileDialog dialog(parent, QString::fromUtf8(msg::kSaveDiagramCaption));
  // Given to the constructor, a folder that does not exist would be offered as the file name.
  dialog.setDirectory(QString::fromStdString(folder));
  // The question about an existing file is asked below in German, once the name is settled.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const TDiagramFilter& f : kFilters) filters << QString::fromUtf8(f.filter);
  dialog.setNameFilters(filters);
  const TDiagramFilter& preselected = FilterOf(chosen.Format);
  dialog.selectNameFilter(QString::fromUtf8(preselected.filter));
  dialog.setDefaultSuffix(preselected.suffix);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& text) {
    dialog.setDefaultSuffix(FilterNamed(text).suffix);
  });
  dialog.selectFile(QString::fromStdString(name));
  const QComboBox* pages = AddPageChoice(dialog, chosen.Page);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const std::string file = dialog.selectedFiles().first().toStdString();
  TExportFormat format = FilterNamed(dialog.selectedNameFilter()).format;
  // The content must be what the name says: bode.png is a PNG whatever filter was left chosen.
  ExportFormatOf(file, format);
  if (!MayReplaceFile(file)) return false;
  chosen = {file, format, pages->currentIndex()};
  return true;
}
