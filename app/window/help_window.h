#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// A short help: the keys, how values are typed, the circuit file and where the program keeps
// its settings and circuits. A window of its own beside the main window, not modal.
class THelpWindow : public QDialog {
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Fills the text with the current settings file and data folder.
  void ShowHelp(const QString& settingsFile, const QString& dataFolder, QChar decimalSeparator);

 private:
  QTextBrowser* browser_;
};

// The help text as HTML.
QString HelpText(const QString& settingsFile, const QString& dataFolder, QChar decimalSeparator);
