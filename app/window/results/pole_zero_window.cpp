/*
 * Shows one pole-zero table at a time, chosen from a list, as a grid beside a plot. SetResults
 * rebuilds the tables and the list, and ShowChosen then hands the table at the current index to
 * both widgets. A new choice, by the user or through Choose, reaches ShowChosen by the combo box's
 * signal. The list's entries and tables_ keep the same order, so an index into one serves for the
 * other.
 */
#include "app/window/results/pole_zero_window.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/presentation/window_messages.h"
#include "app/window/results/pole_zero_plot.h"
#include "app/window/results/value_grid.h"

TPoleZeroWindow::TPoleZeroWindow(QWidget* parent)
    : QDialog(parent),
      note_(new QLabel(this)),
      choice_(new QComboBox(this)),
      grid_(new QTableWidget(this)),
      plot_(new TPoleZeroPlot(this)) {
  setWindowTitle(msg::kPolesCaption);
  setModal(false);
  QDialogButtonBox* buttons = CopyAndCloseButtons(*this, [this] { CopyTables(); });
  connect(choice_, &QComboBox::currentIndexChanged, this, &TPoleZeroWindow::ShowChosen);
  SetupValueGrid(*grid_);
  grid_->setMinimumWidth(420);
  note_->setWordWrap(true);
  auto* panes = new QHBoxLayout;
  panes->addWidget(grid_, 3);
  panes->addWidget(plot_, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(choice_);
  layout->addLayout(panes, 1);
  layout->addWidget(buttons);
  resize(880, 460);
}

void TPoleZeroWindow::SetResults(const TCircuitModel* results) {
  // Read before clear(), which resets the index to -1.
  const int chosen = Chosen();
  tables_ = results ? PoleZeroTables(*results) : std::vector<TPoleZeroTable>{};
  note_->setText(results ? msg::kPolesNote : msg::kNoPoles);
  // Rebuilding the list would otherwise fire ShowChosen for indices in between. The blocker lasts
  // to the end of the function, hence the direct call at its end.
  const QSignalBlocker quiet(choice_);
  choice_->clear();
  for (const TPoleZeroTable& table : tables_) choice_->addItem(QString::fromStdString(table.Title));
  // The choice is kept by position: index 2 of three stays 2 in a new list of three, but falls to
  // 0 in a list of two. An empty list stays at -1, which ShowChosen answers by emptying the grid
  // and the plot.
  choice_->setCurrentIndex(chosen >= 0 && chosen < choice_->count() ? chosen : 0);
  ShowChosen();
}

void TPoleZeroWindow::Choose(int index) { choice_->setCurrentIndex(index); }

int TPoleZeroWindow::Chosen() const { return choice_->currentIndex(); }

void TPoleZeroWindow::ShowChosen() {
  const int index = Chosen();
  if (index < 0 || index >= static_cast<int>(tables_.size())) {
    FillValueGrid(*grid_, TValueTable{});
    plot_->SetRoots({}, {}, {});
    return;
  }
  const TPoleZeroTable& table = tables_[index];
  FillValueGrid(*grid_, table.Values);
  // The poles lead the rows, in the order of the plot's crosses.
  const std::vector<bool> unstable(table.Values.Marked.begin(),
                                   table.Values.Marked.begin() +
                                       static_cast<std::ptrdiff_t>(table.Poles.size()));
  // With two poles and one zero the grid marks by three flags, the plot takes the first two.
  // Marked must therefore hold at least one entry for each pole.
  plot_->SetRoots(table.Poles, table.Zeros, unstable);
}

void TPoleZeroWindow::CopyTables() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(PoleZeroText(tables_)));
}
