#pragma once

class QWidget;

// Moves a dialog that is about to be shown into the middle of the work area of the screen its
// parent (or the dialog itself) is on, at the size its layout gives it.
void CentreOnScreen(QWidget& dialog);
