/*
 * Keeps a number beside the text that shows it. Typing changes the text alone; the release of the
 * key stores the parsed number and leaves the text as typed, while leaving the edit parses again
 * and forms the text anew through SetValue. ParseText can throw, so both event handlers call it
 * through RunReported.
 */
#include "widgets/float_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <string>
#include <utility>

#include "core/model/number_utils.h"
#include "widgets/application.h"
#include "widgets/num_edit_errors.h"

// During construction this call reaches TFloatEdit::SetValue even in a derived edit. The value
// equals Value_, so a fresh edit is not marked as modified.
TFloatEdit::TFloatEdit(QWidget* parent) : TCustomNumEdit(parent) { SetValue(Value_); }

void TFloatEdit::SetValue(double x) {
  const bool changed = x != Value_;
  Value_ = x;
  setText(QString::fromStdString(
      FloatEditText(FloatFormat_, Digits_, Decimal_, ThSeparator_, Value_)));
  // After setText, which clears the mark.
  if (changed) setModified(true);
}

template <typename T>
void TFloatEdit::SetFormatSetting(T& setting, T value) {
  // Without this return, setting the same format again would replace a half-typed text.
  if (setting == value) return;
  setting = value;
  SetValue(Value_);
}

void TFloatEdit::SetFloatFormat(TNumFloatFormat floatFormat) {
  SetFormatSetting(FloatFormat_, floatFormat);
}

void TFloatEdit::SetDigits(uint16_t digits) { SetFormatSetting(Digits_, digits); }

void TFloatEdit::SetDecimal(uint16_t decimal) { SetFormatSetting(Decimal_, decimal); }

void TFloatEdit::SetThSeparator(char thSeparator) {
  SetFormatSetting(ThSeparator_, thSeparator);
}

double TFloatEdit::ParseText() const {
  const std::string typed = text().toStdString();
  if (typed.empty() || typed == " " || typed == "+" || typed == "-") return Value_;
  const std::string number = WithoutGrouping(typed, FloatFormat_, ThSeparator_);
  double x = 0;
  const bool ok = FloatFormat_ == TNumFloatFormat::ffPrefix
                      ? PrefixStrToFloat(number, '\0', x)
                      : TextToFloat(RemoveSpaces(number), '\0', x);
  if (!ok) throw EConvertError(typed);
  return x;
}

// With StepMultiplier 0.5 and Value 2, a Delta of -1 gives 1.5. SetValue is virtual, so a range
// edit clamps the step.
void TFloatEdit::IncrementValue(int Delta) { SetValue(Delta * StepMultiplier_ + Value_); }

void TFloatEdit::Exit() {
  SetValue(ParseText());
  emit OnExit();
}

void TFloatEdit::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) keyDown_ = true;
  TCustomNumEdit::keyPressEvent(event);
}

// Only the release of a key pressed here counts: the release of the key that closed a message
// box arrives here as well, and reading a bad text again would open the next box.
void TFloatEdit::keyReleaseEvent(QKeyEvent* event) {
  TCustomNumEdit::keyReleaseEvent(event);
  // Auto-repeat is tested first, so that the releases it generates leave the mark set until the
  // real one.
  if (event->isAutoRepeat() || !std::exchange(keyDown_, false)) return;
  if (RunReported([this] { StoreValue(ParseText()); })) emit OnKeyUp(event->key());
}

void TFloatEdit::focusOutEvent(QFocusEvent* event) {
  TCustomNumEdit::focusOutEvent(event);
  // A key still held now is released in another widget, so its mark must not wait for a later,
  // unrelated release.
  keyDown_ = false;
  if (MovesBetweenControls(event->reason())) RunReported([this] { Exit(); });
}
