#pragma once

#include <QRect>
#include <vector>

class QWidget;

// One monitor of the desktop: its whole rectangle and its work area (the rectangle less the
// task bar and other docked bars).
struct TMonitorArea {
  QRect Bounds;
  QRect WorkArea;
};

using TMonitorList = std::vector<TMonitorArea>;

// The monitors of the desktop as the platform reports them.
TMonitorList DesktopMonitors();

// Moves a proposed top-left corner (X, Y) of a W x H window so that the window lies inside the
// work area of the monitor nearest to (X, Y): 20 pixels from its left, right and top edges and
// 30 pixels from its bottom edge where it would stick out. The left and top edges win, so a
// window larger than the work area sticks out at the right and at the bottom.
void FitToWorkArea(const TMonitorList& screen, int& X, int& Y, int W, int H);

// FitToWorkArea for the form's frame; moves the form.
void FitFormToWorkArea(const TMonitorList& screen, QWidget& form);
