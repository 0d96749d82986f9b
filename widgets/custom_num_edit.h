#pragma once

#include <QLineEdit>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A single-line edit for numbers. Each typed character is offered to AcceptsChar first; the
// whole text is selected when the focus arrives from another control other than by a mouse
// click (AutoSelect). Every change of the text is signalled by textChanged.
class TCustomNumEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCustomNumEdit(QWidget* parent = nullptr);

  // Mirrored for right-to-left reading order.
  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment alignment);
  bool AutoSelect() const { return AutoSelect_; }
  void SetAutoSelect(bool autoSelect) { AutoSelect_ = autoSelect; }

  // Whether the edit takes a typed character; a refused one is dropped. Here: every character.
  virtual bool AcceptsChar(QChar ch) const;
  // One step of an arrow pair, Delta = +Increment or -Increment. Here: nothing.
  virtual void IncrementValue(int Delta);

 protected:
  // Whether the focus moves between controls: not when a popup menu opens or closes, nor when
  // the window is deactivated or activated (a message box opens or closes).
  static bool MovesBetweenControls(Qt::FocusReason reason);

  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TAlignment Alignment_ = TAlignment::taLeftJustify;
  bool AutoSelect_ = true;
};
