#pragma once

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include "tests/app/window/dialog_driver.h"

// Works the filter design dialog's lists and reads its table of stages, as a user sees them.

enum TStageColumn { kName, kTargetF0, kTargetQ, kParts, kAchievedF0, kAchievedQ };

// The texts of one column of the table of stages, from the top.
inline QStringList StageColumn(const TDialogDriver& u, TStageColumn column) {
  const auto* table = u.Get<QTableWidget>("twStages");
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) texts << table->item(row, column)->text();
  return texts;
}

// Picks the item with the keys, which pass over the items that cannot be picked.
inline void Pick(const TDialogDriver& u, const char* box, const char* text) {
  auto* list = u.Get<QComboBox>(box);
  const QString wanted = QString::fromUtf8(text);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int k = 0; k < list->count() && list->currentText() != wanted; ++k) {
    QTest::keyClick(list, Qt::Key_Down);
  }
  EXPECT_EQ(list->currentText(), wanted) << box;
}

inline bool ItemEnabled(const TDialogDriver& u, const char* box, const QString& text) {
  auto* list = u.Get<QComboBox>(box);
  const int index = list->findText(text);
  EXPECT_GE(index, 0) << text.toStdString();
  return qobject_cast<QStandardItemModel*>(list->model())->item(index)->isEnabled();
}
