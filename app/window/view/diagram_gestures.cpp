/*
 * Sorts mouse events into clicks, pans and rubber bands, and passes the outcome to the zoom or the
 * markers. Press starts as a click, Move turns it into a drag once it has gone far enough, and
 * Release acts on what it has become. A click first saves the markers' state, so that a following
 * double click can take it back.
 */
#include "app/window/view/diagram_gestures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/presentation/curve_cursor.h"
#include "app/window/view/zoom_control.h"

TDiagramGestures::TDiagramGestures(TDiagramArea& area, TZoomControl& zoom,
                                   TDiagramMarkers& markers, THitFinder hitAt)
    : area_(area), zoom_(zoom), markers_(markers), hitAt_(std::move(hitAt)) {}

void TDiagramGestures::Press(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  mode_ = TMode::Click;
  // Shift counts as it was at the press; letting it go during the drag changes nothing.
  shift_ = event.modifiers().testFlag(Qt::ShiftModifier);
  from_ = to_ = event.position();
}

void TDiagramGestures::Move(const QMouseEvent& event) {
  to_ = event.position();
  // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 5
  // down counts as 11 and starts a drag.
  if (mode_ == TMode::Click &&
      (to_ - from_).manhattanLength() >= QApplication::startDragDistance()) {
    // The pan begins at from_, so the way up to the threshold is not lost. If BeginDrag refuses,
    // the mode becomes None and the release sets no marker either.
    mode_ = shift_ ? TMode::Band : zoom_.BeginDrag(from_) ? TMode::Pan : TMode::None;
  }
  if (mode_ == TMode::Pan) zoom_.Drag(to_);
  if (mode_ == TMode::Band) area_.UpdateOverlay();
}

void TDiagramGestures::Release(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  to_ = event.position();
  // The mode is reset first, so that DrawBand draws nothing more when the overlay is repainted
  // below.
  const TMode mode = std::exchange(mode_, TMode::None);
  if (mode == TMode::Pan) zoom_.EndDrag(to_);
  if (mode == TMode::Band) {
    area_.UpdateOverlay();
    zoom_.Box(from_, to_);
  }
  if (mode != TMode::Click) return;
  // Saved even when no curve is hit, so a double click never restores the state from an older
  // click.
  beforeClick_ = markers_.State();
  if (const std::optional<TCursorHit> hit = hitAt_(from_)) {
    markers_.Set(shift_ ? 1 : 0, *hit);
    area_.update();
  }
}

void TDiagramGestures::DoubleClick(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  // Its second press may have come as a press too: its release sets nothing.
  mode_ = TMode::None;
  if (beforeClick_) markers_.Restore(*beforeClick_);
  beforeClick_.reset();
  zoom_.Automatic();
  area_.update();
}

void TDiagramGestures::Wheel(const QWheelEvent& event) {
  // Qt reports 120 for one usual wheel step, so 60 from a finer wheel is half a notch. Purely
  // horizontal scrolling gives 0 and is ignored.
  const double notches = event.angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoom_.Wheel(event.position(), notches, event.modifiers().testFlag(Qt::ControlModifier));
}

void TDiagramGestures::DrawBand(QPainter& painter) const {
  if (mode_ != TMode::Band) return;
  painter.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
  painter.setBrush(QColor(0, 0, 160, 30));
  // A band drawn up or to the left has negative width or height until normalized.
  painter.drawRect(QRectF(from_, to_).normalized());
}
