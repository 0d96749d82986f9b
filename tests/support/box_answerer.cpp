/*
 * A 10 ms timer drives the polling: each poll looks through the application's top-level widgets
 * for visible message forms not met before, records them, starts their deadlines and applies the
 * answer. It then closes the boxes still visible past their deadline. The lists of boxes and
 * deadlines grow together, so one index serves both.
 */
#include "tests/support/box_answerer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

TBoxAnswerer::TAnswer TBoxAnswerer::Click(const char* button) {
  // Only the pointer is captured, so the name must outlive the answer; a string literal does.
  return [button](TMessageForm& form) {
    QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
  };
}

TBoxAnswerer::TAnswer TBoxAnswerer::Key(Qt::Key key) {
  return [key](TMessageForm& form) {
    QWidget* target = form.focusWidget() != nullptr ? form.focusWidget() : &form;
    QTest::keyClick(target, key);
  };
}

TBoxAnswerer::TAnswer TBoxAnswerer::CloseBox() {
  return [](TMessageForm& form) { form.close(); };
}

TBoxAnswerer::TAnswer TBoxAnswerer::Nobody() {
  return [](TMessageForm&) {};
}

TBoxAnswerer::TBoxAnswerer(TAnswer answer, std::chrono::milliseconds limit)
    : answer_(std::move(answer)), limit_(limit) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(10);
}

bool TBoxAnswerer::WaitForBox(std::size_t count) {
  // Counts the boxes since construction: after one box, waiting for the next takes a count of 2.
  return QTest::qWaitFor([this, count] { return seen_.size() >= count; },
                         static_cast<int>(limit_.count()));
}

void TBoxAnswerer::HandlePendingEvents() {
  QCoreApplication::processEvents();
  Poll();
}

void TBoxAnswerer::Poll() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* form = qobject_cast<TMessageForm*>(w);
    if (form == nullptr || !form->isVisible() || Known(form)) continue;
    // Recorded before the answer, which may run event loops and so poll again: the box is then
    // known and not answered twice.
    seen_.push_back(Record(*form));
    limits_.emplace_back(limit_);
    answer_(*form);
  }
  CloseForgottenBoxes();
}

void TBoxAnswerer::CloseForgottenBoxes() {
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    TMessageForm* form = seen_[i].form;
    if (form == nullptr || !form->isVisible() || !limits_[i].hasExpired()) continue;
    ADD_FAILURE() << "the box \"" << seen_[i].text.toStdString() << "\" stayed open unanswered";
    form->close();
  }
}

bool TBoxAnswerer::Known(const TMessageForm* form) const {
  // The entry of a destroyed box holds null, so a new box at the same address still counts as
  // unknown.
  return std::any_of(seen_.begin(), seen_.end(),
                     [form](const TSeenBox& b) { return b.form == form; });
}

TSeenBox TBoxAnswerer::Record(TMessageForm& form) {
  TSeenBox box{&form, form.windowTitle(), {}, form.frameGeometry(), form.width(), form.font(),
               {}, {}, {}, {}};
  const auto* message = form.findChild<QLabel*>("Message");
  box.text = message->text();
  box.messageSize = message->size();
  auto buttons = form.findChildren<QPushButton*>();
  std::sort(buttons.begin(), buttons.end(),
            [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
  for (const QPushButton* b : buttons) {
    box.captions << b->text();
    // hasFocus() needs an active window; focusWidget() names the button in an inactive one too.
    if (b->hasFocus() || form.focusWidget() == b) box.focused = b->objectName();
    if (b->isDefault()) box.byDefault = b->objectName();
  }
  return box;
}
