#pragma once

#include <QPoint>
#include <QString>

#include "widgets/message_form.h"

// The monitor a centred box is shown on.
enum class TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

// A position whose X and Y are both negative centres the box.
inline constexpr QPoint DefaultDialogPosition{-1, -1};

// Shows a message box and answers the pressed button's result. The box stays on top and is
// modal; with a time limit (seconds > 0) it is not modal, and when nobody answers in time it
// closes itself and answers mrOk. An empty caption gives the type's caption; a caption wider
// than the box widens it. A position with a coordinate >= 0 places the box's top-left corner
// there, kept inside the work area.
TModalResult ShowMessageDialog(const QString& caption, const QString& message, TMsgDlgType type,
                               TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, QPoint position,
                               int timeLimit, TDefaultMonitor monitor);

// ShowMessageDialog with OK as default button if the box has one, else Yes, else Retry.
TModalResult MessageDialogAt(const QString& caption, const QString& message, TMsgDlgType type,
                             TMsgDlgButtons buttons, QPoint position, int timeLimit,
                             TDefaultMonitor monitor);

// A question with Yes and No; true for Yes. Esc and the close box answer No.
bool ConfirmDialogAt(const QString& caption, const QString& message, QPoint position);
bool ConfirmDialog(const QString& caption, const QString& message);

void InfoDialogAt(const QString& caption, const QString& message, QPoint position);
// Captioned "Informationen".
void InfoDialog(const QString& message);

void ErrorDialogAt(const QString& caption, const QString& message, QPoint position);
void ErrorDialog(const QString& caption, const QString& message);
// Captioned "Fehler".
void ErrorDialog(const QString& message);
