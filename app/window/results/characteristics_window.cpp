/*
 * Shows the measured values of a calculation in a grid, and the tolerance band's spread when there
 * is one. SetResults measures once and keeps the values; it and SetBand both end in Fill, which
 * rebuilds the table, the note and the grid and adapts the window's size. Results and band are
 * kept as plain pointers, so both must stay alive until they are replaced here. Results are set
 * first, then their band.
 */
#include "app/window/results/characteristics_window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/presentation/window_messages.h"
#include "app/window/results/value_grid.h"
#include "core/analysis/characteristics.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TCharacteristicsWindow::TCharacteristicsWindow(QWidget* parent)
    : QDialog(parent), note_(new QLabel(this)), grid_(new QTableWidget(this)) {
  setWindowTitle(msg::kValuesCaption);
  setModal(false);
  QDialogButtonBox* buttons = CopyAndCloseButtons(*this, [this] { CopyTable(); });
  SetupValueGrid(*grid_);
  note_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(grid_);
  layout->addWidget(buttons);
}

void TCharacteristicsWindow::SetResults(const TCircuitModel* results) {
  results_ = results;
  values_ = results ? MeasureCharacteristics(*results) : std::vector<TCurveCharacteristics>{};
  // The old band belongs to the previous results and must not be mixed with the new values.
  band_ = nullptr;
  Fill();
}

void TCharacteristicsWindow::SetBand(const TToleranceBand* band) {
  band_ = band;
  Fill();
}

void TCharacteristicsWindow::Fill() {
  table_ = results_ ? CharacteristicsTable(*results_, values_, band_) : TValueTable{};
  note_->setText(results_ ? msg::kValuesNote : msg::kNoValues);
  FillValueGrid(*grid_, table_);
  // Fitted before it is shown: after that the size is the user's, except that the band's rows,
  // which come after the calculation, may make it taller.
  if (!isVisible()) FitToTable();
  if (band_ != nullptr) GrowToTable();
}

void TCharacteristicsWindow::GrowToTable() {
  const QSize shown = size();
  FitToTable();
  // Each side keeps the larger size: 600 x 300 shown and 500 x 400 fitted give 600 x 400.
  resize(std::max(width(), shown.width()), std::max(height(), shown.height()));
}

void TCharacteristicsWindow::FitToTable() {
  const QMargins m = layout()->contentsMargins();
  const int frame = 2 * grid_->frameWidth();
  const int width = grid_->horizontalHeader()->length() + frame +
                    grid_->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
  // Beyond 12 rows the grid scrolls instead of making the window taller.
  const int rows = std::min(grid_->rowCount(), 12);
  const int tableHeight = grid_->horizontalHeader()->height() + frame +
                          rows * grid_->verticalHeader()->defaultSectionSize() +
                          grid_->horizontalScrollBar()->sizeHint().height();
  // The hint without the grid's share is what note, buttons and margins need; the height wanted
  // for the table is added to that.
  const int height = sizeHint().height() - grid_->sizeHint().height() + tableHeight;
  const QRect screen = this->screen()->availableGeometry();
  resize(std::min(width, screen.width() * 9 / 10), std::min(height, screen.height() * 8 / 10));
}

void TCharacteristicsWindow::CopyTable() {
  QGuiApplication::clipboard()->setText(Text(TableText(table_)));
}
