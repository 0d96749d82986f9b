/*
 * Gives windows of values a common grid and common buttons. SetupValueGrid makes the settings that
 * last, while FillValueGrid replaces the header, the cells and the grid's size at each call, so
 * one grid can show different tables in turn, an empty one included.
 */
#include "app/window/results/value_grid.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include "app/presentation/characteristics_table.h"
#include "app/presentation/window_messages.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

const QColor kMarkedRow(255, 214, 214);

}  // namespace

void SetupValueGrid(QTableWidget& grid) {
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.verticalHeader()->hide();
  // Row height follows the font: a font 16 pixels high gives rows of 24.
  grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 8);
}

QDialogButtonBox* CopyAndCloseButtons(QDialog& window, const std::function<void()>& copy) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  QPushButton* button = buttons->addButton(msg::kCopyValues, QDialogButtonBox::ActionRole);
  // The window is the context object, so the connection ends with it and copy may safely refer to
  // it.
  QObject::connect(button, &QPushButton::clicked, &window, copy);
  // A Close button has the reject role, so its click arrives as rejected.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::close);
  new QShortcut(QKeySequence::Copy, &window, &window, copy);
  return buttons;
}

void FillValueGrid(QTableWidget& grid, const TValueTable& table) {
  // clear() removes items and headers but keeps the row and column counts, which are set next.
  grid.clear();
  grid.setColumnCount(static_cast<int>(table.Header.size()));
  grid.setRowCount(static_cast<int>(table.Rows.size()));
  for (size_t c = 0; c < table.Header.size(); ++c) {
    // Units needs an entry for each header column, an empty one for a value without unit. "f" with
    // "Hz" becomes "f", a line break and "[Hz]".
    const std::string unit = table.Units[c].empty() ? "" : "\n[" + table.Units[c] + "]";
    grid.setHorizontalHeaderItem(static_cast<int>(c),
                                 new QTableWidgetItem(Text(table.Header[c] + unit)));
  }
  for (size_t r = 0; r < table.Rows.size(); ++r) {
    // Marked may be shorter than Rows: rows beyond its end count as unmarked.
    const bool marked = r < table.Marked.size() && table.Marked[r];
    for (size_t c = 0; c < table.Rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Text(table.Rows[r][c].Shown));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (marked) {
        item->setBackground(kMarkedRow);
        item->setToolTip(QString::fromUtf8(msg::kUnstableRow));
      }
      // The grid takes ownership of the item.
      grid.setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  grid.resizeColumnsToContents();
}
