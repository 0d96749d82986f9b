/*
 * Paints through the installed handler, lending it a painter that ends with the event.
 */
#include "app/diagram_area.h"

#include <QPainter>

TDiagramArea::TDiagramArea(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TDiagramArea::paintEvent(QPaintEvent* /*event*/) {
  if (!handler_) return;
  QPainter painter(this);
  handler_(painter);
}
