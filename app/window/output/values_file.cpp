/*
 * Saves the curves' values by way of memory: the writer fills a buffer, and only a complete text
 * goes on to the file. SaveCurveValues runs the dialog, the replace question and both steps in
 * that order, and shows one message whichever step fails.
 */
#include "app/window/output/values_file.h"

#include <QFileDialog>
#include <QSaveFile>
#include <cstdlib>

#include "app/presentation/window_messages.h"
#include "app/window/output/replace_question.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "widgets/message_dialogs.h"

namespace {

// The writer's text, formed in memory: the file is then replaced at once.
bool FormText(const TCircuitModel& results, TValuesWriter writer, QByteArray& text) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) return false;
  const bool written = writer(results, memory);
  // Closing flushes the stream and brings data and size up to date, so it must come before they
  // are read.
  const bool closed = std::fclose(memory) == 0;
  if (written && closed) text = QByteArray(data, static_cast<qsizetype>(size));
  // The buffer comes from malloc and belongs to the caller, also when writing failed.
  std::free(data);
  return written && closed;
}

bool WriteFile(const QString& name, const QByteArray& text) {
  QSaveFile file(name);
  // QSaveFile writes to a temporary file that commit puts in place; after a failed open or short
  // write, commit is skipped and an existing file keeps its content.
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace

void SaveCurveValues(QWidget* parent, const std::string& folder, const std::string& name,
                     const TCircuitModel* results, TValuesWriter writer) {
  if (results == nullptr) return InfoDialog(QString::fromUtf8(msg::kNoCurves));
  QFileDialog dialog(parent, QString::fromUtf8(msg::kSaveValuesTitle));
  dialog.setDirectory(QString::fromStdString(folder));
  // The dialog's own overwrite question is off because MayReplaceFile asks below.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QString::fromUtf8(msg::kValuesFilter), QString::fromUtf8(msg::kAllFilter)});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QString::fromStdString(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  if (!MayReplaceFile(file.toStdString())) return;
  QByteArray text;
  if (!FormText(*results, writer, text) || !WriteFile(file, text)) {
    ErrorDialog(::PrgName, QString::fromStdString(msg::WithFullStop(
                               msg::Format(msg::kCannotWrite, file.toStdString()))));
  }
}
