/*
 * Builds message boxes, places them and waits for an answer. The shorter functions fill in
 * defaults and reach ShowMessageDialog by way of MessageDialogAt, which picks the default button.
 * ShowMessageDialog chooses a screen, limits the form's size by it, creates the window, places it
 * and sets the caption, then runs it modally or, with a time limit, in RunTimed's own event loop.
 * The form lives only for that call.
 */
#include "widgets/message_dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <memory>

#include "widgets/screen_centre.h"
#include "widgets/work_area.h"

namespace {

constexpr int kCaptionMargin = 50;

// The first visible main window in Qt's list stands for the main form; with none the result is
// null, and ChosenScreen falls back to the primary screen.
QWidget* MainForm() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) return w;
  }
  return nullptr;
}

// dmDesktop and dmPrimary leave the window null and so take the primary screen, as do the other
// two when no fitting window exists.
QScreen* ChosenScreen(TDefaultMonitor monitor) {
  QWidget* window = nullptr;
  if (monitor == TDefaultMonitor::dmActiveForm) window = QApplication::activeWindow();
  if (monitor == TDefaultMonitor::dmMainForm) window = MainForm();
  return window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

// The form's window exists already, so its frame counts.
void Place(QWidget& form, QPoint position, TDefaultMonitor monitor) {
  const QSize size = form.frameGeometry().size();
  // Both must be negative to centre: (-1, 40) is a real position and goes through the fitting
  // below.
  if (position.x() < 0 && position.y() < 0) {
    const QScreen* screen = ChosenScreen(monitor);
    // The virtual geometry spans the joined monitors, so dmDesktop centres over the whole desktop,
    // not on one screen.
    const QRect area =
        monitor == TDefaultMonitor::dmDesktop ? screen->virtualGeometry() : screen->geometry();
    form.move(CentredIn(area, size));
    return;
  }
  int x = position.x();
  int y = position.y();
  FitToWorkArea(DesktopMonitors(), x, y, size.width(), size.height());
  form.move(x, y);
}

// The caption is shown whole: the form is at least as wide as the caption plus a margin for the
// title bar's buttons.
void SetCaption(QWidget& form, const QString& caption) {
  form.setWindowTitle(caption);
  // A caption 300 pixels wide needs a form of at least 350; a wider form keeps its width.
  const int least = QFontMetrics(form.font()).horizontalAdvance(caption) + kCaptionMargin;
  if (form.width() < least) form.resize(least, form.height());
}

// Other events of the application go on while the box waits for its answer or its time.
TModalResult RunTimed(TMessageForm& form, int seconds) {
  form.show();
  QEventLoop loop;
  QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
  // The cap keeps the milliseconds within int: at most 2147483 seconds count. With the loop as
  // context, a pending timer is dropped when the user answers first and the loop is destroyed.
  QTimer::singleShot(std::min(seconds, INT_MAX / 1000) * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  // When time runs out no button has set a result, and mrNone becomes mrOk.
  return form.result() != mrNone ? form.result() : mrOk;
}

}  // namespace

TModalResult ShowMessageDialog(const QString& caption, const QString& message, TMsgDlgType type,
                               TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, QPoint position,
                               int timeLimit, TDefaultMonitor monitor) {
  // Needed before the form exists, since its constructor takes size limits drawn from this screen.
  QScreen* screen = ChosenScreen(monitor);
  // Destroyed on every way out, an exception included.
  // The message takes at most two thirds of the screen's height: room is left for the buttons,
  // the title bar and a panel of the desktop.
  const auto form = std::make_unique<TMessageForm>(message, type, buttons, defaultButton,
                                                   screen->geometry().width() / 2,
                                                   screen->availableGeometry().height() * 2 / 3);
  form->setWindowFlag(Qt::WindowStaysOnTopHint);
  form->setScreen(screen);
  form->adjustSize();
  // Asking for the id creates the native window before it is shown; Place relies on that when it
  // measures the frame.
  form->winId();
  Place(*form, position, monitor);
  if (!caption.isEmpty()) SetCaption(*form, caption);
  if (timeLimit > 0) return RunTimed(*form, timeLimit);
  return form->exec();
}

TModalResult MessageDialogAt(const QString& caption, const QString& message, TMsgDlgType type,
                             TMsgDlgButtons buttons, QPoint position, int timeLimit,
                             TDefaultMonitor monitor) {
  TMsgDlgBtn defaultButton = TMsgDlgBtn::mbRetry;
  if (buttons.testFlag(TMsgDlgBtn::mbOK)) {
    defaultButton = TMsgDlgBtn::mbOK;
  } else if (buttons.testFlag(TMsgDlgBtn::mbYes)) {
    defaultButton = TMsgDlgBtn::mbYes;
  }
  return ShowMessageDialog(caption, message, type, buttons, defaultButton, position, timeLimit,
                           monitor);
}

// The limit of 0 keeps the box modal, so there is no timeout answer to tell apart; any result but
// mrYes counts as no.
bool ConfirmDialogAt(const QString& caption, const QString& message, QPoint position) {
  return MessageDialogAt(caption, message, TMsgDlgType::mtConfirmation,
                         TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo, position, 0,
                         TDefaultMonitor::dmActiveForm) == mrYes;
}

bool ConfirmDialog(const QString& caption, const QString& message) {
  return ConfirmDialogAt(caption, message, DefaultDialogPosition);
}

void InfoDialogAt(const QString& caption, const QString& message, QPoint position) {
  MessageDialogAt(caption, message, TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK, position, 0,
                  TDefaultMonitor::dmActiveForm);
}

// With an empty caption SetCaption is skipped, and the form keeps the title it already has.
void InfoDialog(const QString& message) { InfoDialogAt({}, message, DefaultDialogPosition); }

void ErrorDialogAt(const QString& caption, const QString& message, QPoint position) {
  MessageDialogAt(caption, message, TMsgDlgType::mtError, TMsgDlgBtn::mbOK, position, 0,
                  TDefaultMonitor::dmActiveForm);
}

void ErrorDialog(const QString& caption, const QString& message) {
  ErrorDialogAt(caption, message, DefaultDialogPosition);
}

void ErrorDialog(const QString& message) { ErrorDialog({}, message); }
