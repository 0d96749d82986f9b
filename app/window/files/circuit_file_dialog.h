#pragma once

#include <QFileDialog>
#include <QStringList>
#include <string>

// The program's own file dialog, so that it looks the same everywhere and tests can answer it.
// A name typed without extension gets the suffix; the first filter is preselected. Empty when
// the user cancels.
std::string ChooseCircuitFile(QWidget* parent, QFileDialog::AcceptMode mode, const char* title,
                              const std::string& folder, const std::string& fileName,
                              const QStringList& filters, const char* suffix = "nwd");
