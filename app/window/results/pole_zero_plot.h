#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/model/circuit_roots.h"

// The part of the s-plane a plot shows: both axes on one scale, the origin and every root inside.
struct TSPlaneFrame {
  double Left = -1, Right = 1, Bottom = -1, Top = 1;  // real and imaginary part in 1/s
};

// The frame for roots drawn on a field of width × height pixels: the roots' extent with the origin,
// a tenth more on every side, widened on one axis so that a unit is as long across as up; ±1 when
// every root lies at the origin.
TSPlaneFrame SPlaneFrame(const std::vector<TRoot>& roots, double width, double height);

// The roots a plot is scaled to at first: those within three decades (in |s|) of the slowest pole
// other than at the origin, so that an op-amp's far pole does not squeeze a filter's poles onto
// the origin; every root when there is no such pole.
std::vector<TRoot> NearRoots(const std::vector<TRoot>& poles, const std::vector<TRoot>& zeros);

// Where a root outside the frame is marked: on the frame's border, towards the root from the
// frame's centre.
TRoot BorderPoint(const TSPlaneFrame& frame, TRoot root);

// A pole-zero plot: × for each pole (red in the right half-plane), ○ for each zero, a grid with
// the values in 1/s, the real axis σ and the imaginary axis jω drawn through the origin. The
// roots outside the frame are marked grey at its border with their value. The wheel zooms around
// the pointer; a double click and every new set of roots return to the first frame.
class TPoleZeroPlot : public QWidget {
  Q_OBJECT

 public:
  explicit TPoleZeroPlot(QWidget* parent = nullptr);

  // unstable: the poles to draw red.
  void SetRoots(std::vector<TRoot> poles, std::vector<TRoot> zeros, std::vector<bool> unstable);
  // The part of the s-plane shown.
  const TSPlaneFrame& Frame() const { return zoomed_ ? *zoomed_ : frame_; }

  QSize sizeHint() const override { return {380, 380}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void FitFrame();
  QRectF Field() const;
  void DrawRoot(QPainter& painter, TRoot root, bool pole, const QColor& colour,
                const std::function<QPointF(TRoot)>& at);

  std::vector<TRoot> poles_, zeros_;
  std::vector<bool> unstable_;
  TSPlaneFrame frame_;
  std::optional<TSPlaneFrame> zoomed_;  // the wheel's frame, until the roots change
};
