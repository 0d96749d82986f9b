#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window of the given class that opens, from a timer running in the
// window's own event loop, so that a test can call a function that runs exec() and still press
// the window's buttons through the real widgets. The answer comes once the window is active, so
// that its focus is where the user would find it. Windows already open when it is called are
// passed over. When none turns up within five seconds the test fails, and a modal window that is
// open then is closed so that the test does not hang.
template <typename TModal>
void AnswerNextModal(std::function<void(TModal*)> answer) {
  QWidget* const alreadyOpen = QApplication::activeModalWidget();
  auto* timer = new QTimer;
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* const modal = QApplication::activeModalWidget();
    auto* const wanted = qobject_cast<TModal*>(modal);
    if (wanted != nullptr && modal != alreadyOpen && modal->isActiveWindow()) {
      timer->deleteLater();
      timer->stop();
      answer(wanted);
      return;
    }
    if (++*ticks < 500) return;
    timer->deleteLater();
    timer->stop();
    ADD_FAILURE() << "no modal " << TModal::staticMetaObject.className() << " opened";
    if (modal != nullptr) modal->close();
  });
  timer->start(10);
}
