#pragma once

#include <QApplication>
#include <string>

// Shows a fault's message the way the general error handler does: in an error box captioned
// with the program's name, with a full stop added unless the message ends in a character up
// to ".".
void ShowErrorMessage(const std::string& message);

// The application object of the window: a std::exception that reaches the event loop ends only
// the command that raised it; its message is shown and the program goes on.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
