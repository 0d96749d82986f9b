#include "app/characteristics_window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/window_messages.h"
#include "core/characteristics.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TCharacteristicsWindow::TCharacteristicsWindow(QWidget* parent)
    : QDialog(parent), note_(new QLabel(this)), grid_(new QTableWidget(this)) {
  setWindowTitle(msg::kValuesCaption);
  setModal(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = buttons->addButton(msg::kCopyValues, QDialogButtonBox::ActionRole);
  connect(copy, &QPushButton::clicked, this, &TCharacteristicsWindow::CopyTable);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  new QShortcut(QKeySequence::Copy, this, this, &TCharacteristicsWindow::CopyTable);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  note_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(grid_);
  layout->addWidget(buttons);
  resize(1000, 360);
}

void TCharacteristicsWindow::SetResults(const TCircuitModel* results) {
  table_ = results ? CharacteristicsTable(*results, MeasureCharacteristics(*results)) : TValueTable{};
  note_->setText(results ? msg::kValuesNote : msg::kNoValues);
  Fill();
}

void TCharacteristicsWindow::Fill() {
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
  QGuiApplication::clipboard()->setText(Text(TableText(table_)));
}
