/*
 * Reads the selected row's part position from the item's user data.
 */
#include "app/window/editor/part_list.h"

#include <QTreeWidget>

int SelectedPosition(const QTreeWidget& list) {
  const QList<QTreeWidgetItem*> rows = list.selectedItems();
  return rows.isEmpty() ? 0 : rows.first()->data(0, Qt::UserRole).toInt();
}
