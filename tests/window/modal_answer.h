#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

// Answers the next modal dialog of class T the way a user does, from a timer that looks for it
// while the dialog's own loop runs. The timer is returned, so that a test whose command opens
// no dialog can stop it before it answers a dialog of a later test.
template <typename T>
QPointer<QTimer> AnswerNextModal(std::function<void(T&)> answer) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // Keys go where the focus is only once the dialog is the active window.
    if (dialog == nullptr || !dialog->isVisible() || QApplication::activeWindow() != dialog) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(10);
  return timer;
}
