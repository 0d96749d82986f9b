/*
 * Draws the page through a plot object and reads its curves under the mouse. Paint lends the plot
 * a surface for one paint event, while the plot field stays set between paints, so that Mouse and
 * DrawCursor can map between pixels and plot coordinates with it. Mouse stores what it finds and
 * asks for an overlay update; DrawCursor then draws the stored hit without searching again.
 */
#include "app/diagram_view.h"

#include <QLabel>
#include <QPainter>

#include "app/curve_cursor.h"
#include "app/diagram_area.h"
#include "app/screen_mapping.h"
#include "diagram/diagram_page.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"

namespace {

// A plot object draws on a canvas only while a paint lasts: Qt offers the widget's canvas
// nowhere else.
class TCanvasBinding {
 public:
  TCanvasBinding(TPlot& plot, TDrawSurface& surface) : plot_(plot) { plot_.PlotCanvas = &surface; }
  ~TCanvasBinding() { plot_.PlotCanvas = nullptr; }
  // A copy's destructor would take the canvas away while the first binding is still in use.
  TCanvasBinding(const TCanvasBinding&) = delete;
  TCanvasBinding& operator=(const TCanvasBinding&) = delete;

 private:
  TPlot& plot_;
};

}  // namespace

TDiagramView::TDiagramView(const TCircuitModel& model, TDiagramArea& area, QLabel& cursorText)
    : model_(model), area_(area), CursorText_(cursorText) {}

TDiagramView::~TDiagramView() = default;

void TDiagramView::SetPageSize(TFPoint size) {
  SetupPlotField(GrPlot_, size);
  area_.update();
}

void TDiagramView::SetCalculated(bool calculated) {
  Calculated_ = calculated;
  ClearCursor();
  if (calculated) {
    Cursor_ = std::make_unique<TCurveCursor>(model_);
  } else {
    Cursor_.reset();
  }
}

// Take the pointer afresh after SetCalculated, which replaces or drops the cursor behind it.
const TCircuitModel* TDiagramView::Results() const {
  return Cursor_ ? &Cursor_->Results() : nullptr;
}

void TDiagramView::Paint(QPainter& painter, const TDiagramPage& page) {
  // The page may have changed under the cursor; it finds its curve again on the next move.
  ClearCursor();
  if (!Calculated_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterSurface surface(painter);
  // Declared after the surface and so destroyed before it: the plot never points at a dead
  // surface.
  const TCanvasBinding binding(GrPlot_, surface);
  SetupScreenWindow(GrPlot_, {area_.width(), area_.height()});
  TDiagramRenderer(model_, page).DrawDiagram(GrPlot_);
}

void TDiagramView::ClearCursor() {
  Hit_.reset();
  CursorText_.clear();
}

void TDiagramView::Mouse(std::optional<QPointF> position, TDiagramKind kind) {
  std::optional<TCursorHit> hit;
  if (position && Cursor_) {
    const TScreenMapping map(GrPlot_.PlotField, area_.size());
    hit = Cursor_->Find(kind, GrPlot_.PlotField, map.ToPlot(*position));
  }
  // Nothing shown and nothing found needs no repaint. A hit just lost goes on, so that the old
  // crosshair is erased.
  if (!hit && !Hit_) return;
  if (hit) {
    Hit_ = std::make_unique<TCursorHit>(*hit);
    CursorText_.setText(QString::fromStdString(Cursor_->Text(kind, *hit)));
  } else {
    ClearCursor();
  }
  area_.UpdateOverlay();
}

void TDiagramView::DrawCursor(QPainter& painter) const {
  if (!Hit_) return;
  const TScreenMapping map(GrPlot_.PlotField, area_.size());
  const TPanelFrame& p = Hit_->Panel;
  const QPointF at = map.ToPixel(Hit_->At);
  // Two opposite corners of the hit's panel; the crosshair's lines end at its edges.
  const QPointF low = map.ToPixel({p.xl, p.y0});
  const QPointF high = map.ToPixel({p.xr, p.y0 + p.h});
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 0, 150), 1, Qt::DashLine));
  painter.drawLine(QPointF(at.x(), low.y()), QPointF(at.x(), high.y()));
  painter.drawLine(QPointF(low.x(), at.y()), QPointF(high.x(), at.y()));
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at, 4.0, 4.0);
}
