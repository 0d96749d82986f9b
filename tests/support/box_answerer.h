#pragma once

#include <QDeadlineTimer>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

#include "tests/support/answer_limit.h"
#include "widgets/message_form.h"

// What a test saw of a message box while it was open.
struct TSeenBox {
  QPointer<TMessageForm> form;  // null once the box is destroyed
  QString caption;
  QString text;
  QRect geometry;  // with the window frame
  int clientWidth = 0;
  QFont font;
  QStringList captions;  // the buttons from left to right
  QString focused;       // the button with the focus
  QString byDefault;     // the default button
  QSize messageSize;
};

// Answers the message boxes that open while it lives, the way a user does: each box is
// recorded once, then answered. Polls, so it also answers boxes opened by nested loops. A box
// still open when the limit has passed after its answer fails the test and is closed, so that
// the test goes on instead of hanging.
class TBoxAnswerer {
 public:
  using TAnswer = std::function<void(TMessageForm&)>;

  // A click on the named button ("OK", "No", ...).
  static TAnswer Click(const char* button);
  // A key typed into the box's focused control.
  static TAnswer Key(Qt::Key key);
  // The title bar's close button.
  static TAnswer CloseBox();
  // Nobody answers.
  static TAnswer Nobody();

  explicit TBoxAnswerer(TAnswer answer = Click("OK"),
                        std::chrono::milliseconds limit = kAnswerLimit);

  const std::vector<TSeenBox>& Seen() const { return seen_; }

  // Lets the event loop run until `count` boxes have been answered; false when they have not
  // within the limit.
  bool WaitForBox(std::size_t count = 1);
  // Handles the events pending now, and answers the boxes they open. A box opens while its cause
  // is handled, or from an event that the cause posted: afterwards a test can tell that none
  // came without letting time pass.
  void HandlePendingEvents();

 private:
  void Poll();
  void CloseForgottenBoxes();
  bool Known(const TMessageForm* form) const;
  static TSeenBox Record(TMessageForm& form);

  TAnswer answer_;
  std::chrono::milliseconds limit_;
  QTimer timer_;
  std::vector<TSeenBox> seen_;
  std::vector<QDeadlineTimer> limits_;  // for each box seen, the time by which it must be closed
};
