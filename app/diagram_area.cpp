#include "app/diagram_area.h"

#include <QPainter>

#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"

TDiagramArea::TDiagramArea(const TCircuitModel& model, const TDiagramPage& page, TFPoint PrSize,
                           QWidget* parent)
    : QWidget(parent), model_(model), page_(page), PrSize_(PrSize) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TDiagramArea::SetCalculated(bool calculated) {
  Calculated_ = calculated;
  update();
}

void TDiagramArea::paintEvent(QPaintEvent* /*event*/) {
  if (!Calculated_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterSurface surface(painter);
  TPlot GrPlot(&surface);
  SetupPlotField(GrPlot, PrSize_);
  SetupScreenWindow(GrPlot, {width(), height()});
  TDiagramRenderer(model_, page_).DrawDiagram(GrPlot);
}
