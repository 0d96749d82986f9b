#pragma once

#include <QObject>
#include <memory>

#include "core/model/circuit_model.h"

// The results the window shows, or none: those of the last calculation, or of a tuned value.
// Everything that reads them (the diagram with its cursor, the value and pole windows, the
// warning, the tolerance band, the stale mark) follows Changed.
class TShownResults : public QObject {
  Q_OBJECT

 public:
  using TResults = std::shared_ptr<const TCircuitModel>;

  explicit TShownResults(QObject* parent = nullptr) : QObject(parent) {}

  const TCircuitModel* Get() const { return results_.get(); }
  const TResults& Shared() const { return results_; }
  void Show(TResults results);

 signals:
  void Changed();

 private:
  TResults results_;
};
