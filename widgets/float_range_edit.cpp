/*
 * Adds bounds to the float edit: SetValue clamps, whereas Exit checks the typed number before any
 * clamping can hide that it was out of range.
 */
#include "widgets/float_range_edit.h"

#include <QApplication>

#include "widgets/num_edit_errors.h"

TFloatRangeEdit::TFloatRangeEdit(QWidget* parent) : TFloatEdit(parent) {}

void TFloatRangeEdit::SetValue(double x) {
  if (HasRange()) {
    if (x < MinValue_) {
      x = MinValue_;
    } else if (!(x <= MaxValue_)) {
      // The negated test also catches NaN, for which every ordering comparison is false.
      x = MaxValue_;
    }
  }
  TFloatEdit::SetValue(x);
}

void TFloatRangeEdit::SetMinValue(double minValue) {
  MinValue_ = minValue;
  SetValue(Value());
}

void TFloatRangeEdit::SetMaxValue(double maxValue) {
  MaxValue_ = maxValue;
  SetValue(Value());
}

bool TFloatRangeEdit::CheckRange(double x) {
  const bool allowed = !HasRange() || (MinValue_ <= x && x <= MaxValue_);
  RangeError_ = !allowed;
  return allowed;
}

void TFloatRangeEdit::Exit() {
  // StoreValue bypasses the clamping, so CheckRange sees 150 as typed and not as 100.
  StoreValue(ParseText());
  if (RangeCheck_ && !CheckRange(Value())) {
    QApplication::beep();
    setFocus();
    throw EUserFloatRangeError(MinValue_, MaxValue_, FloatFormat(), Digits(), Decimal());
  }
  // The float edit's exit reads the text once more, so Value becomes the value as shown.
  SetValue(ParseText());
  TFloatEdit::Exit();
}
