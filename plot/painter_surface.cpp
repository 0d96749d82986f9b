#include "plot/painter_surface.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "plot/qt_colors.h"
#include "plot/round_half_even.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kShortestDashPixels = 2;

TFPoint DeviceDotsPerMm(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  return {device->logicalDpiX() / kMmPerInch, device->logicalDpiY() / kMmPerInch};
}

// Dash patterns in logical units (0.1 mm): on, off, on, off, ... Short dashes with gaps of half
// their length keep every curve of a dense family a line of its own, where long dashes would line
// up across neighbouring curves into hatched bands; a dot stays clearly shorter than a dash.
QList<qreal> DashPattern(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return {12, 5};
    case TPenStyle::psDot:
      return {4, 5};
    case TPenStyle::psDashDot:
      return {12, 5, 4, 5};
    case TPenStyle::psDashDotDot:
      return {12, 5, 4, 5, 4, 5};
    default:
      return {};
  }
}

// Raster operations work on pixel devices only; others draw with plain copying.
QPainter::CompositionMode CompositionFor(TPenMode mode) {
  using M = QPainter::CompositionMode;
  switch (mode) {
    case TPenMode::pmBlack:
      return M::RasterOp_ClearDestination;
    case TPenMode::pmWhite:
      return M::RasterOp_SetDestination;
    case TPenMode::pmNot:
      return M::RasterOp_NotDestination;
    case TPenMode::pmNotCopy:
      return M::RasterOp_NotSource;
    case TPenMode::pmMergePenNot:
      return M::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot:
      return M::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen:
      return M::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen:
      return M::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge:
      return M::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge:
      return M::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask:
      return M::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask:
      return M::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor:
      return M::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor:
      return M::RasterOp_NotSourceXorDestination;
    default:
      return M::CompositionMode_SourceOver;
  }
}

QRectF DeviceRect(QPointF a, QPointF b) {
  return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

}  // namespace

TPainterSurface::TPainterSurface(QPainter& painter)
    : TDrawSurface(DeviceDotsPerMm(painter)),
      painter_(painter),
      pixelDevice_(painter.paintEngine()->type() == QPaintEngine::Raster) {
  polyline_.reserve(1024);
}

TPainterSurface::~TPainterSurface() { Flush(); }

void TPainterSurface::MoveTo(TPoint p) {
  Flush();
  pos_ = p;
}

void TPainterSurface::LineTo(TPoint p) {
  if (polyline_.empty()) polyline_.push_back(Map(pos_));
  polyline_.push_back(Map(p));
  pos_ = p;
}

void TPainterSurface::Flush() {
  if (polyline_.size() >= 2) {
    ApplyPen();
    painter_.drawPolyline(polyline_.data(), static_cast<int>(polyline_.size()));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  polyline_.clear();
}

// On pixel devices pens are whole pixels wide and never thinner than one, as on the Windows
// interface; a pen of one pixel is drawn as Qt's cosmetic pen, by far the fastest for long
// curves. Vector devices (PDF, SVG, printers) get the exact width.
void TPainterSurface::ApplyPen() {
  const TPen& pen = Pen();
  if (pen.Style == TPenStyle::psClear || pen.Mode == TPenMode::pmNop) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  const double scale = std::abs(ScaleX());
  const double exact = pen.Width * scale;
  const double width = pixelDevice_ ? std::max(1.0, std::round(exact)) : exact;
  QPen qpen(ToQColor(pen.Color), pixelDevice_ && width <= 1 ? 0 : width, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin);
  QList<qreal> pattern = DashPattern(pen.Style);
  if (!pattern.isEmpty()) {
    // On a coarse screen a gap or dot must still cover whole pixels to be seen at all.
    const double shortest = pixelDevice_ ? kShortestDashPixels : 0;
    for (qreal& d : pattern) {
      d = std::max(std::max(d * scale, shortest) / std::max(width, 1.0), 0.5);
    }
    qpen.setDashPattern(pattern);
    qpen.setCapStyle(Qt::FlatCap);
  }
  painter_.setPen(qpen);
  if (pixelDevice_) painter_.setCompositionMode(CompositionFor(pen.Mode));
}

void TPainterSurface::FillRect(const TRect& r) {
  Flush();
  if (Brush().Style == TBrushStyle::bsClear) return;
  painter_.fillRect(DeviceRect(Map({r.Left, r.Top}), Map({r.Right, r.Bottom})),
                    ToQColor(Brush().Color));
}

void TPainterSurface::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  Flush();
  if (bitmap.Width <= 0 || bitmap.Height <= 0 ||
      bitmap.Pixels.size() != static_cast<size_t>(bitmap.Width) * bitmap.Height) {
    return;
  }
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width,
                     bitmap.Height, bitmap.Width * 4, QImage::Format_ARGB32);
  painter_.drawImage(DeviceRect(Map({r.Left, r.Top}), Map({r.Right, r.Bottom})), image);
}

// The text keeps its proportions when the mapping stretches x and y differently: its height
// follows the y scale, as the Windows interface does it.
void TPainterSurface::TextOut(TPoint p, std::string_view text, bool transparent) {
  Flush();
  const TFontSpec font = ActiveFont();
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const double k = fonts_.EmHeight(font) * std::abs(ScaleY()) / TQtFontMetrics::kReferencePixels;
  const double ascent = fonts_.Ascent(font);
  painter_.save();
  painter_.translate(Map(p));
  // Qt turns clockwise on the device; the escapement turns that way where y points up.
  painter_.rotate((ScaleY() < 0 ? font.Escapement : -font.Escapement) / 10.0);
  painter_.scale(k, k);
  if (!transparent) {
    painter_.fillRect(QRectF(0, 0, fonts_.Advance(font, s), ascent + fonts_.Descent(font)),
                      ToQColor(Brush().Color));
  }
  painter_.setFont(fonts_.Font(font));
  painter_.setPen(ToQColor(Font().Color));
  painter_.drawText(QPointF(0, ascent), s);
  painter_.restore();
}

int32_t TPainterSurface::TextWidth(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return RoundHalfEven(fonts_.LogicalWidth(ActiveFont(), s, std::abs(ScaleY() / ScaleX())));
}
