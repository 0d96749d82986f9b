#include "app/window/editor/node_box.h"

#include <QTimer>
#include <algorithm>

#include "core/model/circuit_model.h"

TNodeBox::TNodeBox(QWidget* parent) : QSpinBox(parent) {
  // Three digits: a number cut at the fourth is still beyond the last node, and refused.
  setRange(0, 999);
}

void TNodeBox::stepBy(int steps) {
  setValue(std::clamp(value() + steps, 0, kMaxNode));
  selectAll();
}

QAbstractSpinBox::StepEnabled TNodeBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() > 0) enabled |= StepDownEnabled;
  if (value() < kMaxNode) enabled |= StepUpEnabled;
  return enabled;
}

void TNodeBox::focusInEvent(QFocusEvent* event) {
  QSpinBox::focusInEvent(event);
  // After the click that brought the focus has placed the cursor.
  QTimer::singleShot(0, this, &QAbstractSpinBox::selectAll);
}
