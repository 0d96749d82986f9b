/*
 * Centres a rectangle in an area and applies that to dialogs.
 */
#include "widgets/screen_centre.h"

#include <QScreen>
#include <QWidget>

QPoint CentredIn(const QRect& area, QSize size) {
  // A width of 400 in an area 1920 wide starting at 0 gives x 760.
  return {area.x() + (area.width() - size.width()) / 2,
          area.y() + (area.height() - size.height()) / 2};
}

void CentreOnScreen(QWidget& dialog) {
  // Comes first because the centring uses the resulting size.
  dialog.adjustSize();
  const QWidget* parent = dialog.parentWidget();
  const QRect area = (parent != nullptr ? parent->screen() : dialog.screen())->availableGeometry();
  dialog.move(CentredIn(area, dialog.size()));
}
