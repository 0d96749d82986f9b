/*
 * Draws poles and zeros in the complex plane with one scale on both axes. SetRoots and resizing
 * fit a frame around the origin and the roots near the slowest pole; the wheel puts a zoomed frame
 * in its place until a double click, new roots or another size ends it. Painting maps the current
 * frame onto the field inside the labels, and roots outside that frame become grey marks on its
 * border with their value as text.
 */
#include "app/window/results/pole_zero_plot.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/presentation/value_text.h"

namespace {

constexpr double kMargin = 0.1;  // of the roots' extent, on every side
constexpr int kMark = 5;         // half the size of a cross or ring, in pixels
// Room for the values of the grid left of the field and below it, and for the axes' names right of
// it and above it.
constexpr int kLabelWidth = 56, kLabelHeight = 24, kEdge = 20;
constexpr int kGridLines = 5;    // at least this many across the shorter side

// 1, 2 or 5 times a power of ten, the step nearest above `rough`.
double NiceStep(double rough) {
  // The step must be above 0 for the logarithm. For 37 the decade is 10; 10 and 20 are too small,
  // so the step is 50.
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * decade >= rough) return m * decade;
  }
  // Reached above five times the decade: 70 gives 100.
  return 10 * decade;
}

// The multiples of step from one end to the other; one within rounding of 0 is 0.
std::vector<double> Ticks(double from, double to, double step) {
  std::vector<double> ticks;
  // Starts at the first multiple not below the left end: from -130 with step 50 that is -100.
  for (double v = std::ceil(from / step) * step; v <= to; v += step) {
    // Repeated adding can leave a tiny remainder instead of 0, which would be labelled as an odd
    // small number.
    ticks.push_back(std::fabs(v) < step / 2 ? 0 : v);
  }
  return ticks;
}

QString TickText(double v) { return QString::fromStdString(PrefixValueText(v, 1)); }

// Where a value lies between a frame's ends, as a share of the way from the first to the second.
double Share(double x, double from, double to) { return (x - from) / (to - from); }

constexpr double kNearDecades = 1e3;  // three decades above the slowest pole

bool Inside(const TSPlaneFrame& f, TRoot r) {
  return r.real() >= f.Left && r.real() <= f.Right && r.imag() >= f.Bottom && r.imag() <= f.Top;
}

// A root's value as a border mark names it: "−1,257G" or "−3,2k ± j5,0k".
QString RootText(TRoot r) {
  QString text = QString::fromStdString(PrefixValueText(r.real(), 2));
  // A real root is written without an imaginary part.
  if (r.imag() == 0) return text;
  return text + QString::fromUtf8(r.imag() > 0 ? " + j" : " \u2212 j") +
         QString::fromStdString(PrefixValueText(std::fabs(r.imag()), 2));
}

}  // namespace

TSPlaneFrame SPlaneFrame(const std::vector<TRoot>& roots, double width, double height) {
  // Starting from 0 on all sides keeps the origin, and so both axes, in the frame.
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const TRoot& r : roots) {
    left = std::min(left, r.real());
    right = std::max(right, r.real());
    bottom = std::min(bottom, r.imag());
    top = std::max(top, r.imag());
  }
  const double extent = std::max(right - left, top - bottom);
  // Without roots, or with all of them at the origin, the extent is 0; a margin of 1 still gives a
  // frame with an area.
  const double margin = extent > 0 ? kMargin * extent : 1;
  left -= margin;
  right += margin;
  bottom -= margin;
  top += margin;
  // The direction that needs more units per pixel sets the scale for both; the other is widened
  // about its centre. A single root at -100 in a 200 x 200 field gives -110 to 10 by -10 to 10
  // with margins, then 0.6 per pixel, and so -110 to 10 by -60 to 60.
  const double perPixel = std::max((right - left) / width, (top - bottom) / height);
  const double x = (left + right) / 2, y = (bottom + top) / 2;
  return {x - perPixel * width / 2, x + perPixel * width / 2, y - perPixel * height / 2,
          y + perPixel * height / 2};
}

std::vector<TRoot> NearRoots(const std::vector<TRoot>& poles, const std::vector<TRoot>& zeros) {
  double slowest = std::numeric_limits<double>::infinity();
  for (const TRoot& p : poles) {
    // A pole at the origin is skipped, as it would make the limit 0 and shut out the other roots.
    if (std::abs(p) > 0) slowest = std::min(slowest, std::abs(p));
  }
  std::vector<TRoot> near;
  for (const std::vector<TRoot>* roots : {&poles, &zeros}) {
    for (const TRoot& r : *roots) {
      // With poles at -10 and -50k the limit is 10k, so -50k does not stretch the frame and ends
      // as a border mark. Zeros are measured by the same limit but do not set it. Without a pole
      // off the origin the limit is infinite and every root stays.
      if (!(std::abs(r) > kNearDecades * slowest)) near.push_back(r);
    }
  }
  return near;
}

TRoot BorderPoint(const TSPlaneFrame& f, TRoot root) {
  const TRoot centre((f.Left + f.Right) / 2, (f.Bottom + f.Top) / 2);
  const TRoot d = root - centre;
  // The share of the way from the centre to the root at which the first border is met; a root
  // inside keeps 1 and is returned in place. In a frame of -110 to 10 by -60 to 60, a root at
  // -1050 lies 1000 from the centre at -50, so the share is 0.06 and the mark sits at -110.
  double t = 1;
  if (d.real() != 0) t = std::min(t, (f.Right - f.Left) / 2 / std::fabs(d.real()));
  if (d.imag() != 0) t = std::min(t, (f.Top - f.Bottom) / 2 / std::fabs(d.imag()));
  return centre + d * t;
}

TPoleZeroPlot::TPoleZeroPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(220, 220);
  setAutoFillBackground(false);
}

// The flags in unstable belong to the poles by index; a pole without a flag is drawn as stable.
void TPoleZeroPlot::SetRoots(std::vector<TRoot> poles, std::vector<TRoot> zeros,
                             std::vector<bool> unstable) {
  poles_ = std::move(poles);
  zeros_ = std::move(zeros);
  unstable_ = std::move(unstable);
  zoomed_.reset();
  FitFrame();
  update();
}

void TPoleZeroPlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitFrame();
}

void TPoleZeroPlot::FitFrame() {
  // A zoomed frame would not keep one scale on both axes of another field.
  zoomed_.reset();
  frame_ = SPlaneFrame(NearRoots(poles_, zeros_), Field().width(), Field().height());
}

// At least one pixel each way, because SPlaneFrame and wheelEvent divide by the field's size.
QRectF TPoleZeroPlot::Field() const {
  return {static_cast<qreal>(kLabelWidth), static_cast<qreal>(kEdge),
          static_cast<qreal>(std::max(width() - kLabelWidth - kEdge, 1)),
          static_cast<qreal>(std::max(height() - kLabelHeight - kEdge, 1))};
}

void TPoleZeroPlot::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const TSPlaneFrame f = Frame();
  const QRectF field = Field();
  const double u = (event->position().x() - field.left()) / field.width();
  // Measured from the bottom, since pixels count downwards and the imaginary axis upwards.
  const double v = (field.bottom() - event->position().y()) / field.height();
  // One notch forward halves the frame, one back doubles it; parts of a notch zoom by less.
  const double k = std::pow(0.5, notches);
  const double x = f.Left + u * (f.Right - f.Left), y = f.Bottom + v * (f.Top - f.Bottom);
  // The point under the mouse keeps its place: from 0 to 100 with the mouse at 25, one notch gives
  // 12.5 to 62.5, where 25 is again a quarter of the way. The same factor on both axes keeps their
  // common scale.
  zoomed_ = TSPlaneFrame{x - u * k * (f.Right - f.Left), x + (1 - u) * k * (f.Right - f.Left),
                         y - v * k * (f.Top - f.Bottom), y + (1 - v) * k * (f.Top - f.Bottom)};
  event->accept();
  update();
}

void TPoleZeroPlot::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  // The fitted frame_ was kept during the zoom, so nothing has to be computed again.
  zoomed_.reset();
  update();
}

void TPoleZeroPlot::DrawRoot(QPainter& painter, TRoot root, bool pole, const QColor& colour,
                             const std::function<QPointF(TRoot)>& at) {
  const bool inside = Inside(Frame(), root);
  painter.setPen(QPen(inside ? colour : QColor(Qt::gray), 2));
  painter.setBrush(Qt::NoBrush);
  const QPointF p = at(inside ? root : BorderPoint(Frame(), root));
  if (pole) {
    painter.drawLine(p + QPointF(-kMark, -kMark), p + QPointF(kMark, kMark));
    painter.drawLine(p + QPointF(-kMark, kMark), p + QPointF(kMark, -kMark));
  } else {
    painter.drawEllipse(p, kMark, kMark);
  }
  if (inside) return;
  // The value beside the mark, kept within the field.
  const QFontMetrics metrics(font());
  const QString text = RootText(root);
  QRectF box(0, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
  // The text goes below the mark, so it can leave the field at the left, right or bottom but not
  // at the top; the shift that follows handles those three sides.
  box.moveCenter(p + QPointF(0, kMark + metrics.height() / 2.0));
  const QRectF field = Field();
  box.translate(std::max(0.0, field.left() - box.left()) + std::min(0.0, field.right() - box.right()),
                std::min(0.0, field.bottom() - box.bottom()));
  painter.setPen(Qt::darkGray);
  painter.drawText(box, Qt::AlignCenter, text);
}

void TPoleZeroPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF field = Field();
  const TSPlaneFrame& f = Frame();
  // Maps a point of the plane to pixels; the imaginary part is subtracted from the bottom edge so
  // that it grows upwards.
  const std::function<QPointF(TRoot)> at = [&](TRoot s) {
    return QPointF(field.left() + Share(s.real(), f.Left, f.Right) * field.width(),
                   field.bottom() - Share(s.imag(), f.Bottom, f.Top) * field.height());
  };

  // The grid with its values, one step on both axes.
  const double step = NiceStep(std::min(f.Right - f.Left, f.Top - f.Bottom) / kGridLines);
  const QFontMetrics metrics(font());
  const QPen grid(QColor(225, 225, 225));
  for (const double x : Ticks(f.Left, f.Right, step)) {
    // Only the horizontal pixel is used, so the imaginary part given here does not matter.
    const double px = at({x, 0}).x();
    painter.setPen(grid);
    painter.drawLine(QPointF(px, field.top()), QPointF(px, field.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(px - 40, field.bottom() + 2, 80, kLabelHeight - 2),
                     Qt::AlignHCenter | Qt::AlignTop, TickText(x));
  }
  for (const double y : Ticks(f.Bottom, f.Top, step)) {
    const double py = at({0, y}).y();
    painter.setPen(grid);
    painter.drawLine(QPointF(field.left(), py), QPointF(field.right(), py));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, py - metrics.height(), kLabelWidth - 4, 2 * metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, TickText(y));
  }
  painter.setPen(Qt::gray);
  painter.drawRect(field);

  // The real axis, and the imaginary axis marked: where the stable half-plane ends.
  const QPointF origin = at({0, 0});
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawLine(QPointF(field.left(), origin.y()), QPointF(field.right(), origin.y()));
  painter.drawText(QPointF(field.right() + 4, origin.y() + metrics.ascent() / 2.0),
                   QStringLiteral("σ"));
  painter.setPen(QPen(QColor(0, 0, 160), 2));
  painter.drawLine(QPointF(origin.x(), field.top()), QPointF(origin.x(), field.bottom()));
  painter.drawText(QPointF(origin.x() - metrics.horizontalAdvance("jω") / 2.0, field.top() - 4),
                   QStringLiteral("jω"));
  painter.setPen(Qt::darkGray);
  painter.drawText(QRectF(field.right() - 60, field.bottom() + 2, 60, kLabelHeight - 2),
                   Qt::AlignRight | Qt::AlignBottom, QStringLiteral("1/s"));

  for (std::size_t i = 0; i < poles_.size(); ++i) {
    // The index is checked first, as the list of flags may be shorter than the poles.
    const bool red = i < unstable_.size() && unstable_[i];
    DrawRoot(painter, poles_[i], true, red ? Qt::red : Qt::black, at);
  }
  // Drawn last, so a ring stays visible over a cross at the same place.
  for (const TRoot& z : zeros_) DrawRoot(painter, z, false, QColor(0, 96, 192), at);
}
