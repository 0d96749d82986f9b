/*
 * Centres a dialog with its layout applied first, since the offsets are half the space its final
 * size leaves free.
 */
#include "app/screen_centre.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& dialog) {
  dialog.adjustSize();
  const QWidget* parent = dialog.parentWidget();
  const QRect area = (parent != nullptr ? parent->screen() : dialog.screen())->availableGeometry();
  dialog.move(area.x() + (area.width() - dialog.width()) / 2,
              area.y() + (area.height() - dialog.height()) / 2);
}
