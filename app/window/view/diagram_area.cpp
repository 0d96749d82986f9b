#include "app/window/view/diagram_area.h"

#include <QMouseEvent>
#include <QPainter>

TDiagramArea::TDiagramArea(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMouseTracking(true);
}

void TDiagramArea::UpdateOverlay() {
  // Painted at once: a flag left for a later paint would also pass over a page changed before it
  // (another page chosen while the mouse left the area showed the old page until F5).
  overlayOnly_ = true;
  repaint();
  overlayOnly_ = false;
}

void TDiagramArea::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  // Any other request than the overlay's may mean a changed page.
  if (!overlayOnly_ || page_.size() != size() * ratio) DrawPage();
  QPainter painter(this);
  painter.drawPixmap(0, 0, page_);
  if (overlay_) overlay_(painter);
}

void TDiagramArea::DrawPage() {
  const qreal ratio = devicePixelRatioF();
  // The picture of the same size serves again: a new one would cost its memory's first touch.
  if (page_.size() != size() * ratio || page_.devicePixelRatio() != ratio) {
    page_ = QPixmap(size() * ratio);
    page_.setDevicePixelRatio(ratio);
  }
  page_.fill(Qt::transparent);
  if (!handler_) return;
  QPainter painter(&page_);
  handler_(painter);
}

void TDiagramArea::mouseMoveEvent(QMouseEvent* event) {
  if (mouse_) mouse_(event->position());
  if (input_ != nullptr) input_->Move(*event);
  QWidget::mouseMoveEvent(event);
}

void TDiagramArea::leaveEvent(QEvent* event) {
  if (mouse_) mouse_(std::nullopt);
  QWidget::leaveEvent(event);
}

void TDiagramArea::mousePressEvent(QMouseEvent* event) {
  if (input_ != nullptr) input_->Press(*event);
}

void TDiagramArea::mouseReleaseEvent(QMouseEvent* event) {
  if (input_ != nullptr) input_->Release(*event);
}

void TDiagramArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (input_ != nullptr) input_->DoubleClick(*event);
}

void TDiagramArea::wheelEvent(QWheelEvent* event) {
  if (input_ == nullptr) return QWidget::wheelEvent(event);
  input_->Wheel(*event);
  event->accept();
}
