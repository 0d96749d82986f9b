#include "widgets/application.h"

#include <QMetaObject>
#include <exception>

#include "core/messages.h"
#include "core/program_info.h"
#include "widgets/message_dialogs.h"

void ShowErrorMessage(const std::string& message) {
  ErrorDialog(PrgName, QString::fromStdString(msg::WithFullStop(message)));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // The box waits for the event loop: the exception may have left a focus change or a key
    // press half done, and a modal loop inside it would run on top of that.
    QMetaObject::invokeMethod(
        this, [message = std::string(error.what())] { ShowErrorMessage(message); },
        Qt::QueuedConnection);
    return true;
  }
}
