/*
 * Shows plain modal message boxes and moves windows back inside a screen's usable area.
 * FitFormToWorkArea leaves the arithmetic to FitToWorkArea, which touches no window.
 */
#include "widgets/interim_message_boxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace interim {

namespace {

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                 const QString& message) {
  QMessageBox box(icon, caption, message, QMessageBox::Ok, parent);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

}  // namespace

void ErrorDialog(QWidget* parent, const QString& message) {
  ShowMessage(parent, QMessageBox::Critical, "Fehler", message);
}

void InfoDialog(QWidget* parent, const QString& message) {
  ShowMessage(parent, QMessageBox::Information, "Informationen", message);
}

QPoint FitToWorkArea(const QRect& workArea, QPoint pos, QSize size) {
  // One past the last pixel, unlike QRect::right(), so a window flush with the edge stays. In an
  // area 1920 wide from 0, a 400 wide window at 1700 moves to 1500.
  const int right = workArea.x() + workArea.width();
  const int bottom = workArea.y() + workArea.height();
  if (pos.x() + size.width() > right) pos.setX(right - size.width() - 20);
  // Tested after the right edge, so a window too wide for the area still shows its left side.
  if (pos.x() < workArea.left()) pos.setX(workArea.left() + 20);
  if (pos.y() + size.height() > bottom) pos.setY(bottom - size.height() - 30);
  if (pos.y() < workArea.top()) pos.setY(workArea.top() + 20);
  return pos;
}

void FitFormToWorkArea(QWidget& form) {
  // No screen is found when the corner lies off all of them; the form's own screen then serves.
  const QScreen* screen = QGuiApplication::screenAt(form.pos());
  if (screen == nullptr) screen = form.screen();
  if (screen == nullptr) return;
  form.move(FitToWorkArea(screen->availableGeometry(), form.pos(), form.frameGeometry().size()));
}

}  // namespace interim
