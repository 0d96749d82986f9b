#pragma once

#include <QPointF>
#include <functional>
#include <optional>

#include "app/window/view/diagram_area.h"
#include "app/window/view/diagram_markers.h"

class TZoomControl;
struct TCursorHit;

// The mouse's gestures over the diagram: a click sets marker A on the nearest curve, Shift+click
// marker B; a drag pans, Shift+drag draws a rubber band and zooms into it; the wheel zooms (with
// Ctrl the value axis); a double click returns to automatic ranges. A press that moves less than
// the desktop's drag distance is a click, so that a drag never also sets a marker.
class TDiagramGestures : public TAreaInput {
 public:
  using THitFinder = std::function<std::optional<TCursorHit>(QPointF pixel)>;

  TDiagramGestures(TDiagramArea& area, TZoomControl& zoom, TDiagramMarkers& markers,
                   THitFinder hitAt);

  void Press(const QMouseEvent& event) override;
  void Move(const QMouseEvent& event) override;
  void Release(const QMouseEvent& event) override;
  void DoubleClick(const QMouseEvent& event) override;
  void Wheel(const QWheelEvent& event) override;

  // The rubber band while it is drawn.
  void DrawBand(QPainter& painter) const;

 private:
  enum class TMode { None, Click, Pan, Band };

  TDiagramArea& area_;
  TZoomControl& zoom_;
  TDiagramMarkers& markers_;
  THitFinder hitAt_;
  TMode mode_ = TMode::None;
  bool shift_ = false;
  QPointF from_, to_;
  // The markers before the last click: the first click of a double click sets none.
  std::optional<TDiagramMarkers::TState> beforeClick_;
};
