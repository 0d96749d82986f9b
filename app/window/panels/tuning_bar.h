#pragma once

#include <QWidget>
#include <optional>

#include "core/analysis/tuning_range.h"
#include "core/model/circuit_model.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

// The tuning bar: one part's value (for an op-amp its gain or f(g)) on a slider, as text, stepped
// through a series within a range. Every change of the value is announced by Tuned, once per
// turn of the event loop: when steps come faster than the window computes them, only the newest
// value is computed. The part itself is never changed here; "Übernehmen" asks for it (Applied),
// "Zurück" and Esc go back to the part's own value.
class TTuningBar : public QWidget {
  Q_OBJECT

 public:
  explicit TTuningBar(QWidget* parent = nullptr);

  // The part to tune and its position in the circuit; position 0 for none. The same part
  // (position, type and number) changed keeps the series and, when it holds the part's value,
  // the range; any change drops a tuned value.
  void SetPart(int position, const TPart& part);
  int Position() const { return position_; }
  // The part with the tuned value, while that differs from the part's own value.
  std::optional<TPart> Tentative() const;
  // Back to the part's own value without announcing it: the window shows the circuit as it is.
  void Drop();
  // The value so many steps (or decades) on, held inside the range.
  void Step(int steps);
  void PageStep(int pages);
  // The message of a failed calculation; empty to clear it.
  void ShowMessage(const QString& text);

 signals:
  // The part with the newest value to compute: a tuned or, after "Zurück", its own.
  void Tuned(int position, const TPart& part);
  void Applied(int position, const TPart& part);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  double OwnValue() const;
  TPart TunedPart() const;
  // A new value from any control: shown at once, announced once the events are done.
  void SetValue(double value);
  void Announce();
  void Revert();
  void Apply();
  void TakeValueText();
  void TakeRangeText();
  void TakeSeries();
  void TakeQuantity();
  void SliderMoved(int position);
  void ShowState();
  // Keys and wheel over the slider and the value text step the value; true when taken.
  bool StepEvent(bool slider, QEvent* event);

  QLabel* name_;
  QComboBox* quantity_;
  QSlider* slider_;
  QLineEdit* value_;
  QComboBox* series_;
  QLineEdit* low_;
  QLineEdit* high_;
  QPushButton* apply_;
  QPushButton* revert_;
  QLabel* message_;
  QTimer* announce_;

  int position_ = 0;
  TPart part_;
  double tuned_ = 0;
  TTuningRange range_;
  int wheel_ = 0;  // wheel turn not yet a whole step, in eighths of a degree
  bool showing_ = false;
};
