#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <type_traits>

#include "tests/support/answer_limit.h"

// An answer waiting for its modal window (AnswerNextModal).
class TPendingAnswer {
 public:
  TPendingAnswer(const QMetaObject& wanted, std::function<void(QWidget&)> answer,
                 std::chrono::milliseconds limit);

  // Calls the answer off, for a command that turned out to open no window.
  void Cancel() const;

 private:
  QPointer<QTimer> timer_;
};

// Answers the next modal window of class T that opens, the way a user does: from a timer that
// runs in the window's own event loop, so that a test can call a function that runs exec() and
// still work the window through its real widgets. The answer comes once the window is active,
// so that its focus is where the user finds it; a window open already at the call is passed
// over. When none has come within the limit the test fails, and a modal window still open is
// closed, so that the test goes on instead of hanging. The answer takes the window as a
// reference or as a pointer.
template <typename T, typename TAnswer>
TPendingAnswer AnswerNextModal(TAnswer answer, std::chrono::milliseconds limit = kAnswerLimit) {
  return TPendingAnswer(
      T::staticMetaObject,
      [answer](QWidget& window) {
        T& modal = static_cast<T&>(window);
        if constexpr (std::is_invocable_v<const TAnswer&, T&>) {
          answer(modal);
        } else {
          answer(&modal);
        }
      },
      limit);
}
