#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "core/model/circuit_model.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TCircuitDocument;

// The settings page "Toleranz": the tolerance of each part type that a part without its own
// takes (R, L, C, the op-amp's gain and f(g), in percent), the number of circuits drawn for the
// band and the worst case's lines. A typed value counts as soon as it is one (0 to 99 %); leaving
// a field shows the value in force again, so that a bad entry goes back to it.
class TTolerancePage : public QWidget {
  Q_OBJECT

 public:
  explicit TTolerancePage(TCircuitDocument& document, QWidget* parent = nullptr);

  // The circuit's settings into the controls, none of whose handlers reads them back meanwhile.
  void ShowSettings();

 private:
  struct TField {
    QLineEdit* edit;
    double TToleranceSettings::*value;
  };

  void AddField(class QFormLayout& form, const char* label, double TToleranceSettings::*value,
                int index);
  void FieldEdited(const TField& field);
  // A step of the document (field: the control typed into), unless the page fills its controls.
  void Edit(const std::function<void(TToleranceSettings&)>& change, const QObject* field);

  TCircuitDocument& document_;
  std::array<TField, 5> fields_{};
  QSpinBox* samples_;
  QCheckBox* worstCase_;
  bool filling_ = false;
};
