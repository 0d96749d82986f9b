#pragma once

#include "widgets/float_edit.h"

// A float edit that keeps its value between MinValue and MaxValue (MinValue = MaxValue: no
// range). With RangeCheck on, it cannot be left while its text is outside the range: it beeps,
// keeps the focus and the typed text, and throws EUserFloatRangeError.
class TFloatRangeEdit : public TFloatEdit {
  Q_OBJECT

 public:
  explicit TFloatRangeEdit(QWidget* parent = nullptr);

  // Clamps x into the range, then shows it.
  void SetValue(double x) override;

  // Setting a bound clamps Value against the bounds in force.
  double MinValue() const { return MinValue_; }
  void SetMinValue(double minValue);
  double MaxValue() const { return MaxValue_; }
  void SetMaxValue(double maxValue);
  bool RangeCheck() const { return RangeCheck_; }
  void SetRangeCheck(bool rangeCheck) { RangeCheck_ = rangeCheck; }
  // The result of the last CheckRange.
  bool RangeError() const { return RangeError_; }

  // Whether x lies in the range; sets RangeError to the opposite.
  bool CheckRange(double x);

 protected:
  void Exit() override;

 private:
  bool HasRange() const { return MinValue_ != MaxValue_; }

  double MinValue_ = 0;
  double MaxValue_ = 100;
  bool RangeCheck_ = true;
  bool RangeError_ = false;
};
