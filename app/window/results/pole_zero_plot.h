#pragma once

#include <QWidget>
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

// A pole-zero plot: × for each pole (red in the right half-plane), ○ for each zero, a grid with
// the values in 1/s, the real axis σ and the imaginary axis jω drawn through the origin.
class TPoleZeroPlot : public QWidget {
  Q_OBJECT

 public:
  explicit TPoleZeroPlot(QWidget* parent = nullptr);

  // unstable: the poles to draw red.
  void SetRoots(std::vector<TRoot> poles, std::vector<TRoot> zeros, std::vector<bool> unstable);
  const TSPlaneFrame& Frame() const { return frame_; }

  QSize sizeHint() const override { return {380, 380}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitFrame();

  std::vector<TRoot> poles_, zeros_;
  std::vector<bool> unstable_;
  TSPlaneFrame frame_;
};
