/*
 * Gives number edits their common alignment, keyboard and focus behaviour, and leaves the choice
 * of characters and the stepping to overrides. A key press reaches QLineEdit only after its text
 * has passed AcceptsChar.
 */
#include "widgets/custom_num_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : QLineEdit(parent) {}

void TCustomNumEdit::SetAlignment(TAlignment alignment) {
  Alignment_ = alignment;
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (alignment == TAlignment::taRightJustify) horizontal = Qt::AlignRight;
  if (alignment == TAlignment::taCenter) horizontal = Qt::AlignHCenter;
  setAlignment(horizontal | Qt::AlignVCenter);
}

bool TCustomNumEdit::AcceptsChar(QChar) const { return true; }

void TCustomNumEdit::IncrementValue(int) {}

bool TCustomNumEdit::MovesBetweenControls(Qt::FocusReason reason) {
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // A key without text, such as an arrow, gives an empty range and so goes on to QLineEdit.
  // Backspace does carry text ("\b"), so an override of AcceptsChar has to let control characters
  // through.
  if (std::any_of(typed.begin(), typed.end(), [this](QChar ch) { return !AcceptsChar(ch); })) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCustomNumEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (AutoSelect_ && event->reason() != Qt::MouseFocusReason &&
      MovesBetweenControls(event->reason())) {
    selectAll();
  }
}
