#pragma once

#include <QWidget>
#include <array>

#include "core/model/circuit_model.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The settings page "Toleranz": the tolerance of each part type that a part without its own
// takes (R, L, C, the op-amp's gain and f(g), in percent), the number of circuits drawn for the
// band and the worst case's lines. A typed value counts as soon as it is one (0 to 99 %); leaving
// a field shows the value in force again, so that a bad entry goes back to it.
class TTolerancePage : public QWidget {
  Q_OBJECT

 public:
  explicit TTolerancePage(TCircuitModel& model, QWidget* parent = nullptr);

  // The circuit's settings into the controls, none of whose handlers reads them back meanwhile.
  void ShowSettings();

 signals:
  // As the display settings' signal of the same name: a step of the undo history.
  void Changed(const QString& step, const QObject* field);

 private:
  struct TField {
    QLineEdit* edit;
    double TToleranceSettings::*value;
  };

  void AddField(class QFormLayout& form, const char* label, double TToleranceSettings::*value,
                int index);
  void FieldEdited(const TField& field);

  TCircuitModel& model_;
  std::array<TField, 5> fields_{};
  QSpinBox* samples_;
  QCheckBox* worstCase_;
  bool filling_ = false;
};
