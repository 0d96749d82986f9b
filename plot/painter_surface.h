#pragma once

#include <QPointF>
#include <vector>

#include "plot/draw_surface.h"
#include "plot/qt_font_metrics.h"

class QPainter;

// A surface on a QPainter: the screen, a printer, a PDF (QPdfWriter), an SVG (QSvgGenerator) or
// an image (QImage). The mapping of logical units onto the device is done here, in floating
// point; connected lines are collected and drawn as one polyline when the pen or anything else
// changes, or on Flush.
class TPainterSurface : public TDrawSurface {
 public:
  // The painter must be active and outlive the surface.
  explicit TPainterSurface(QPainter& painter);
  ~TPainterSurface() override;

  void MoveTo(TPoint p) override;
  void LineTo(TPoint p) override;
  void FillRect(const TRect& r) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void TextOut(TPoint p, std::string_view text, bool transparent) override;
  int32_t TextWidth(std::string_view text) override;
  void Flush() override;

 protected:
  void StateChanging() override { Flush(); }

 private:
  QPointF Map(TPoint p) const { return {DeviceX(p.X), DeviceY(p.Y)}; }
  void ApplyPen();

  QPainter& painter_;
  bool pixelDevice_;
  TQtFontMetrics fonts_;
  std::vector<QPointF> polyline_;
  TPoint pos_;
};
