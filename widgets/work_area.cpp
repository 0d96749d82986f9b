/*
 * Keeps windows on screen by rectangle arithmetic on a monitor list the caller passes in; only
 * DesktopMonitors queries the screens. The form variant measures the frame, lets the coordinate
 * variant correct the corner, then moves the form.
 */
#include "widgets/work_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

constexpr int kSideMargin = 20;
constexpr int kBottomMargin = 30;

// Squared distance from the point to the rectangle; 0 inside. Right and bottom are exclusive.
long long DistanceSquared(const QRect& r, int x, int y) {
  // With r.x() = 0 and width 100 the last inside column is 99, so x = 100 gives 1.
  const long long dx = x < r.x() ? r.x() - x : std::max(0, x - (r.x() + r.width() - 1));
  const long long dy = y < r.y() ? r.y() - y : std::max(0, y - (r.y() + r.height() - 1));
  return dx * dx + dy * dy;
}

QRect NearestWorkArea(const TMonitorList& screen, int x, int y) {
  QRect best;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const TMonitorArea& monitor : screen) {
    const long long d = DistanceSquared(monitor.Bounds, x, y);
    // On a tie the monitor earlier in the list wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = monitor.WorkArea;
    }
  }
  return best;
}

}  // namespace

TMonitorList DesktopMonitors() {
  TMonitorList monitors;
  for (const QScreen* s : QGuiApplication::screens()) {
    monitors.push_back({s->geometry(), s->availableGeometry()});
  }
  return monitors;
}

void FitToWorkArea(const TMonitorList& screen, int& X, int& Y, int W, int H) {
  // Without monitors the position stays as proposed.
  if (screen.empty()) return;
  const QRect area = NearestWorkArea(screen, X, Y);
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  // Must precede the left check: for an area from 0 to 1000, X = 900 and W = 1100 give -120 here,
  // which the next line turns into 20.
  if (X + W > right) X = right - W - kSideMargin;
  if (X < area.x()) X = area.x() + kSideMargin;
  if (Y + H > bottom) Y = bottom - H - kBottomMargin;
  if (Y < area.y()) Y = area.y() + kSideMargin;
}

void FitFormToWorkArea(const TMonitorList& screen, QWidget& form) {
  // pos() is the frame's corner, the same point move() places.
  const QSize frame = form.frameGeometry().size();
  int x = form.pos().x();
  int y = form.pos().y();
  FitToWorkArea(screen, x, y, frame.width(), frame.height());
  form.move(x, y);
}
