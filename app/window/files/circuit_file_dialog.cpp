#include "app/window/files/circuit_file_dialog.h"

std::string ChooseCircuitFile(QWidget* parent, QFileDialog::AcceptMode mode, const char* title,
                              const std::string& folder, const std::string& fileName,
                              const QStringList& filters, const char* suffix) {
  QFileDialog dialog(parent, QString::fromUtf8(title), QString::fromStdString(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  // The open dialog takes a name that does not exist (loading it then changes nothing); the
  // save dialog leaves the question about an existing file to the caller, which knows whether
  // it is the circuit's own.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(QString::fromLatin1(suffix));
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.first());
  if (!fileName.empty()) dialog.selectFile(QString::fromStdString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}
