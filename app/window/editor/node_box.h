#pragma once

#include <QSpinBox>

// A node number field of the part dialog. It takes any number typed, also one beyond the last
// node, so that the dialog's check can refuse it by name instead of the field cutting a digit
// off (26 would become 2); the arrows stay within 0 to the last node. Entered by a click or Tab,
// it selects its number, so that typing replaces it.
class TNodeBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit TNodeBox(QWidget* parent = nullptr);

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
};
