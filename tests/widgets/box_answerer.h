#pragma once

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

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
// recorded once, then answered. Polls, so it also answers boxes opened by nested loops.
class TBoxAnswerer {
 public:
  using TAnswer = std::function<void(TMessageForm&)>;

  // A click on the named button ("OK", "No", ...).
  static TAnswer Click(const char* button) {
    return [button](TMessageForm& form) {
      QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
    };
  }
  // A key typed into the box's focused control.
  static TAnswer Key(Qt::Key key) {
    return [key](TMessageForm& form) {
      QWidget* target = form.focusWidget() != nullptr ? form.focusWidget() : &form;
      QTest::keyClick(target, key);
    };
  }
  // The title bar's close button.
  static TAnswer CloseBox() {
    return [](TMessageForm& form) { form.close(); };
  }
  // Nobody answers.
  static TAnswer Nobody() {
    return [](TMessageForm&) {};
  }

  explicit TBoxAnswerer(TAnswer answer = Click("OK")) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }

  const std::vector<TSeenBox>& Seen() const { return seen_; }

  // Lets the event loop run until a box has been answered (or a second has passed).
  bool WaitForBox() {
    return QTest::qWaitFor([this] { return !seen_.empty(); }, 1000);
  }

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TMessageForm*>(w);
      if (form == nullptr || !form->isVisible() || Known(form)) continue;
      seen_.push_back(Record(*form));
      answer_(*form);
    }
  }

  bool Known(const TMessageForm* form) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [form](const TSeenBox& b) { return b.form == form; });
  }

  static TSeenBox Record(TMessageForm& form) {
    TSeenBox box{&form, form.windowTitle(), {}, form.frameGeometry(), form.width(), form.font(), {}, {}, {}, {}};
    const auto* message = form.findChild<QLabel*>("Message");
    box.text = message->text();
    box.messageSize = message->size();
    auto buttons = form.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    for (const QPushButton* b : buttons) {
      box.captions << b->text();
      if (b->hasFocus() || form.focusWidget() == b) box.focused = b->objectName();
      if (b->isDefault()) box.byDefault = b->objectName();
    }
    return box;
  }

  TAnswer answer_;
  QTimer timer_;
  std::vector<TSeenBox> seen_;
};
