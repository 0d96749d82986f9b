#pragma once

#include <QPointF>
#include <QSizeF>

#include "plot/plot_types.h"

// Plot centimetres and pixels of the diagram area: the plot field stretched onto the whole area,
// as the window draws the page.
class TScreenMapping {
 public:
  TScreenMapping(const TFRect& plotField, QSizeF area) : field_(plotField), area_(area) {}

  QPointF ToPixel(TFPoint p) const {
    return {(p.X - field_.Left) / (field_.Right - field_.Left) * area_.width(),
            (p.Y - field_.Top) / (field_.Bottom - field_.Top) * area_.height()};
  }
  TFPoint ToPlot(QPointF p) const {
    return {field_.Left + p.x() / area_.width() * (field_.Right - field_.Left),
            field_.Top + p.y() / area_.height() * (field_.Bottom - field_.Top)};
  }

 private:
  TFRect field_;
  QSizeF area_;
};
