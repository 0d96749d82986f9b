/*
 * Shows the characteristic values in a grid and copies them to the clipboard. SetResults measures
 * the circuit into table_, and both the grid and the copied text are made from that table, so
 * neither has to read the other. The order in SetResults matters: the note and the grid are filled
 * first, because FitToTable takes its sizes from them.
 */
#include "app/characteristics_window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window_messages.h"
#include "core/characteristics.h"

namespace {

// fromStdString reads the bytes as UTF-8, which the degree and minus signs in the headings need.
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TCharacteristicsWindow::TCharacteristicsWindow(QWidget* parent)
    : QDialog(parent), note_(new QLabel(this)), grid_(new QTableWidget(this)) {
  setWindowTitle(msg::kValuesCaption);
  setModal(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = buttons->addButton(msg::kCopyValues, QDialogButtonBox::ActionRole);
  connect(copy, &QPushButton::clicked, this, &TCharacteristicsWindow::CopyTable);
  // The Close button has the reject role, so pressing it arrives here as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  new QShortcut(QKeySequence::Copy, this, this, &TCharacteristicsWindow::CopyTable);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  note_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(grid_);
  layout->addWidget(buttons);
}

void TCharacteristicsWindow::SetResults(const TCircuitModel* results) {
  // Without results an empty table replaces the old one, so no values of an earlier circuit remain
  // to be copied.
  table_ = results ? CharacteristicsTable(*results, MeasureCharacteristics(*results)) : TValueTable{};
  note_->setText(results ? msg::kValuesNote : msg::kNoValues);
  Fill();
  // Once, before it is shown: after that the size is the user's.
  if (!isVisible()) FitToTable();
}

void TCharacteristicsWindow::FitToTable() {
  const QMargins m = layout()->contentsMargins();
  const int frame = 2 * grid_->frameWidth();
  const int width = grid_->horizontalHeader()->length() + frame +
                    grid_->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
  // At most 12 rows count for the height: 3 rows give 3, 30 give 12 and the rest is scrolled to.
  const int rows = std::min(grid_->rowCount(), 12);
  const int tableHeight = grid_->horizontalHeader()->height() + frame +
                          rows * grid_->verticalHeader()->defaultSectionSize() +
                          grid_->horizontalScrollBar()->sizeHint().height();
  // Exchanges the grid's own height hint for the wanted one and keeps the rest. With hints of 400
  // for the window and 192 for the grid, a table height of 300 gives 508.
  const int height = sizeHint().height() - grid_->sizeHint().height() + tableHeight;
  const QRect screen = this->screen()->availableGeometry();
  // On an available area of 1920 by 1080 the limits are 1728 and 864.
  resize(std::min(width, screen.width() * 9 / 10), std::min(height, screen.height() * 8 / 10));
}

void TCharacteristicsWindow::Fill() {
  // Removes the old items and headings; the new counts are set next, before items are placed. The
  // grid owns the items it is given.
  grid_->clear();
  grid_->setColumnCount(static_cast<int>(table_.Header.size()));
  grid_->setRowCount(static_cast<int>(table_.Rows.size()));
  for (size_t c = 0; c < table_.Header.size(); ++c) {
    const std::string unit = table_.Units[c].empty() ? "" : "\n[" + table_.Units[c] + "]";
    grid_->setHorizontalHeaderItem(static_cast<int>(c),
                                   new QTableWidgetItem(Text(table_.Header[c] + unit)));
  }
  for (size_t r = 0; r < table_.Rows.size(); ++r) {
    for (size_t c = 0; c < table_.Rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Text(table_.Rows[r][c].Shown));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  grid_->resizeColumnsToContents();
}

void TCharacteristicsWindow::CopyTable() {
  // Taken from table_ and not from the grid, so the copy has the whole values instead of the
  // rounded ones shown.
  QGuiApplication::clipboard()->setText(Text(TableText(table_)));
}
