#include "widgets/application.h"

#include <QMetaObject>
#include <exception>

#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "widgets/message_dialogs.h"

void ShowErrorMessage(const std::string& message) {
  ErrorDialog(PrgName, QString::fromStdString(msg::WithFullStop(message)));
}

namespace {

// The box waits for the event loop: the fault may have left a focus change or a key press half
// done, and a modal loop inside it would run on top of that.
void ShowErrorMessageLater(const std::exception& error) {
  QMetaObject::invokeMethod(
      qApp, [message = std::string(error.what())] { ShowErrorMessage(message); },
      Qt::QueuedConnection);
}

}  // namespace

bool RunReported(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    ShowErrorMessageLater(error);
    return false;
  }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorMessageLater(error);
    return true;
  }
}
