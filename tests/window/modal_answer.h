#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Answers the next modal dialog of class T the way a user does, from a timer that looks for it
// while the dialog's own loop runs.
template <typename T>
void AnswerNextModal(std::function<void(T&)> answer) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(10);
}
