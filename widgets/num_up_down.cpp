/*
 * Draws two stacked arrow buttons and turns clicks and keys into steps of an associated numeric
 * edit. A left press marks one half as down, and the release clears both halves and steps if it
 * lands on the half that was pressed. Mouse and keyboard both end in StepUp or StepDown, which
 * change the edit first and then emit the signal. The edit is held by a QPointer, which becomes
 * null when the edit is destroyed, so the pair can outlive it.
 */
#include "widgets/num_up_down.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <stdexcept>

#include "core/base/messages.h"
#include "widgets/widget_messages.h"

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 21;

std::string NameOf(const QObject* object) { return object->objectName().toStdString(); }

}  // namespace

TNumUpDown::TNumUpDown(QWidget* parent) : QWidget(parent) {
  resize(kWidth, kHeight);
  // Clicking an arrow leaves the keyboard focus where it was, for example in the edit.
  setFocusPolicy(Qt::NoFocus);
}

// Only direct children of the same parent are searched; without a parent there are no siblings to
// conflict with.
void TNumUpDown::CheckFree(const QWidget* edit) const {
  if (parentWidget() == nullptr) return;
  for (const TNumUpDown* other :
       parentWidget()->findChildren<TNumUpDown*>(Qt::FindDirectChildrenOnly)) {
    if (other != this && other->Associate() == edit) {
      // The inner call inserts the edit's name, and its result serves as the format for the other
      // pair's name.
      throw std::runtime_error(
          msg::Format(msg::Format(msg::kAlreadyAssociated, NameOf(edit)).c_str(), NameOf(other)));
    }
  }
}

void TNumUpDown::SetAssociate(QWidget* edit) {
  // Checked before the old association is cleared, so a throw leaves this pair unchanged.
  if (edit != nullptr) CheckFree(edit);
  Associate_ = nullptr;
  // The cast gives null for a null pointer and for widgets of other classes; both end with no
  // association.
  auto* numEdit = qobject_cast<TCustomNumEdit*>(edit);
  if (numEdit == nullptr || numEdit->parentWidget() != parentWidget()) return;
  Associate_ = numEdit;
  AlignToAssociate();
  update();
}

void TNumUpDown::SetAlignButton(TUDAlignButton alignButton) {
  AlignButton_ = alignButton;
  AlignToAssociate();
}

// At height 21 this covers rows 0 to 10 and DownRect rows 10 to 20. The shared row 10 counts as
// up, because InUpHalf tests only this rectangle.
QRect TNumUpDown::UpRect() const { return QRect(0, 0, width(), height() / 2 + 1); }

QRect TNumUpDown::DownRect() const {
  return QRect(0, height() / 2, width(), height() - height() / 2);
}

bool TNumUpDown::InUpHalf(QPoint point) const { return UpRect().contains(point); }

void TNumUpDown::StepUp() {
  // Without an edit the signal is still emitted, so the pair also works as plain arrow buttons.
  if (Associate_ != nullptr) Associate_->IncrementValue(Increment_);
  emit OnUpClick();
}

void TNumUpDown::StepDown() {
  if (Associate_ != nullptr) Associate_->IncrementValue(-Increment_);
  emit OnDownClick();
}

void TNumUpDown::AlignToAssociate() {
  if (Associate_ == nullptr) return;
  const QRect edit = Associate_->geometry();
  // An edit at x 100 with width 80 puts the pair at 180 on the right or at 84 on the left.
  const int left = AlignButton_ == TUDAlignButton::udRight ? edit.x() + edit.width()
                                                            : edit.x() - kWidth;
  setGeometry(left, edit.y(), kWidth, edit.height());
}

void TNumUpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const struct {
    QRect half;
    TButtonState state;
    QStyle::PrimitiveElement arrow;
  } halves[] = {{UpRect(), UpState_, QStyle::PE_IndicatorArrowUp},
                {DownRect(), DownState_, QStyle::PE_IndicatorArrowDown}};
  for (const auto& h : halves) {
    QStyleOptionButton button;
    button.initFrom(this);
    // The button's own border lies just outside the half, so the faces meet.
    button.rect = h.half.adjusted(-1, -1, 1, 1);
    button.state |= h.state == TButtonState::bsDown && isEnabled() ? QStyle::State_Sunken
                                                                   : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    button.rect = h.half.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(h.arrow, &button, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Dark : QPalette::Mid));
    // drawRect's outline extends one pixel beyond the given width and height, so both are reduced
    // to stay inside the half.
    painter.drawRect(h.half.adjusted(0, 0, -1, -1));
  }
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void TNumUpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    (InUpHalf(event->position().toPoint()) ? UpState_ : DownState_) = TButtonState::bsDown;
    update();
  }
  QWidget::mousePressEvent(event);
}

void TNumUpDown::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const bool up = InUpHalf(event->position().toPoint());
    // Must be read before the states are reset. Pressed on the up half and released on the down
    // half, DownState_ is still bsUp and no step follows.
    const bool sameHalf = (up ? UpState_ : DownState_) == TButtonState::bsDown;
    // Released before the step, so a handler that throws leaves no half pressed.
    UpState_ = DownState_ = TButtonState::bsUp;
    update();
    if (sameHalf) up ? StepUp() : StepDown();
  }
  QWidget::mouseReleaseEvent(event);
}

void TNumUpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Plus) StepUp();
  if (event->key() == Qt::Key_Minus) StepDown();
  QWidget::keyPressEvent(event);
}
