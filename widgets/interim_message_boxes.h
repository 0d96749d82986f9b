#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Stand-ins for the system's message boxes and their placement rule, used by the dialogs of
// this folder until those are available; each caller needs no change but the name.
namespace interim {

// Modal boxes with the captions "Fehler" and "Informationen" and an OK button.
void ErrorDialog(QWidget* parent, const QString& message);
void InfoDialog(QWidget* parent, const QString& message);

// The top-left corner that keeps a window of the size inside the work area: 20 pixels from
// the left, right and top edges, 30 from the bottom; the left and top edges win.
QPoint FitToWorkArea(const QRect& workArea, QPoint pos, QSize size);
// Moves the window inside the work area of the screen it is on.
void FitFormToWorkArea(QWidget& form);

}  // namespace interim
