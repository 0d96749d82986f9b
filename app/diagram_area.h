#pragma once

#include <QWidget>

#include "core/circuit_model.h"
#include "diagram/diagram_page.h"
#include "plot/plot_types.h"

// The diagram area: every paint draws the whole page afresh, its plot field stretched onto the
// widget, while the results belong to the circuit shown.
class TDiagramArea : public QWidget {
 public:
  TDiagramArea(const TCircuitModel& model, const TDiagramPage& page, TFPoint PrSize,
               QWidget* parent = nullptr);

  void SetCalculated(bool calculated);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TCircuitModel& model_;
  const TDiagramPage& page_;
  TFPoint PrSize_;
  bool Calculated_ = false;
};
