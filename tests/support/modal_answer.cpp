/*
 * A repeating 10 ms timer, owned by the application, looks at the active modal widget until it is
 * the wanted one or the deadline passes; either way the timer then stops and is deleted.
 */
#include "tests/support/modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>

TPendingAnswer::TPendingAnswer(const QMetaObject& wanted, std::function<void(QWidget&)> answer,
                               std::chrono::milliseconds limit) {
  auto* timer = new QTimer(qApp);
  timer_ = timer;
  // A QPointer, so that a window destroyed meanwhile turns it null and a new one at the same
  // address is not passed over.
  const QPointer<QWidget> alreadyOpen = QApplication::activeModalWidget();
  const QDeadlineTimer deadline(limit);
  QObject::connect(timer, &QTimer::timeout, [=, &wanted] {
    QWidget* const modal = QApplication::activeModalWidget();
    const bool found = modal != nullptr && modal != alreadyOpen && wanted.cast(modal) != nullptr &&
                       modal->isActiveWindow();
    if (!found && !deadline.hasExpired()) return;
    // Stopped first: the answer runs event loops of its own, in which the timer would fire.
    timer->stop();
    timer->deleteLater();
    if (found) {
      answer(*modal);
      return;
    }
    ADD_FAILURE() << "no modal " << wanted.className() << " opened to be answered";
    if (modal != nullptr) modal->close();
  });
  timer->start(10);
}

// Once the timer is gone the pointer is null, and deleting null does nothing.
void TPendingAnswer::Cancel() const { delete timer_.data(); }
