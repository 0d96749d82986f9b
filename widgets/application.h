#pragma once

#include <QApplication>
#include <functional>
#include <string>

// Shows a fault's message the way the general error handler does: in an error box captioned
// with the program's name, with a full stop added unless the message ends in a character up
// to ".".
void ShowErrorMessage(const std::string& message);

// Runs one step of a control's own event handling. A std::exception it raises stops the step
// and shows its message once the event is done, without crossing Qt's event dispatch (which
// does not support exceptions); the answer is false then.
bool RunReported(const std::function<void()>& step);

// The application object of the window: a std::exception that reaches the event loop all the
// same ends only the command that raised it; its message is shown and the program goes on.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
