#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that puts a window of the size into the middle of the area.
QPoint CentredIn(const QRect& area, QSize size);

// Moves a dialog that is about to be shown into the middle of the work area of the screen its
// parent (or the dialog itself) is on, at the size its layout gives it.
void CentreOnScreen(QWidget& dialog);
