#pragma once

#include <cstdint>

#include "widgets/custom_num_edit.h"
#include "widgets/num_float_format.h"

// An edit that holds a floating-point value and shows it in a chosen format with the number
// settings' decimal separator. Value follows the text when a key typed into the edit is
// released, without new text; leaving the edit shows the value in the edit's format again.
// A fresh edit shows 0 with two decimals.
class TFloatEdit : public TCustomNumEdit {
  Q_OBJECT

 public:
  explicit TFloatEdit(QWidget* parent = nullptr);

  double Value() const { return Value_; }
  // Stores x and shows it; the text is formed anew even when x equals Value. A changed value
  // marks the edit as modified.
  virtual void SetValue(double x);

  // Changing the format settings shows Value in the new format (SetValue(Value)).
  TNumFloatFormat FloatFormat() const { return FloatFormat_; }
  void SetFloatFormat(TNumFloatFormat floatFormat);
  // Precision (significant digits).
  uint16_t Digits() const { return Digits_; }
  void SetDigits(uint16_t digits);
  // Digits after the decimal separator of the standard formats.
  uint16_t Decimal() const { return Decimal_; }
  void SetDecimal(uint16_t decimal);
  // Digit-group separator; '\0' for none.
  char ThSeparator() const { return ThSeparator_; }
  void SetThSeparator(char thSeparator);
  // The size of one step of IncrementValue.
  double StepMultiplier() const { return StepMultiplier_; }
  void SetStepMultiplier(double stepMultiplier) { StepMultiplier_ = stepMultiplier; }

  // The text as a number. An empty text or a lone blank, "+" or "-" gives Value. The prefix
  // format reads a prefix letter; the others ignore blanks. Throws EConvertError.
  double ParseText() const;
  // SetValue(Delta * StepMultiplier + Value).
  void IncrementValue(int Delta) override;

 signals:
  // After leaving the edit has set the value.
  void OnExit();
  // After a key release has set the value.
  void OnKeyUp(int key);

 protected:
  // Value without new text, clamping or modified mark.
  void StoreValue(double x) { Value_ = x; }
  // Leaving the edit: SetValue(ParseText()), then OnExit.
  virtual void Exit();

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  template <typename T>
  void SetFormatSetting(T& setting, T value);

  double Value_ = 0;
  TNumFloatFormat FloatFormat_ = TNumFloatFormat::ffFixed;
  uint16_t Digits_ = 10;
  uint16_t Decimal_ = 2;
  char ThSeparator_ = '\0';
  double StepMultiplier_ = 1.0;
  // A key was pressed in the edit and not yet released.
  bool keyDown_ = false;
};
