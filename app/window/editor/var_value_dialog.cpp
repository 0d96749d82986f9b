#include "app/window/editor/var_value_dialog.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <functional>

#include "app/presentation/window_messages.h"
#include "core/base/messages.h"
#include "core/model/number_utils.h"
#include "ui_var_value_dialog.h"
#include "widgets/field_width.h"
#include "widgets/message_dialogs.h"
#include "widgets/screen_centre.h"

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 5;
static_assert(kRows * kColumns == kMaxVarValues);

// The cell editors of the grid: the dialog's key handler sees each key first; Tab and Shift+Tab
// that it does not take (at the last and the first cell) leave the grid.
class TCellDelegate : public QStyledItemDelegate {
 public:
  TCellDelegate(std::function<bool(int key)> keyDown, QObject* parent)
      : QStyledItemDelegate(parent), keyDown_(std::move(keyDown)) {}

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (keyDown_(key)) return true;
      if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  std::function<bool(int key)> keyDown_;
};

// Inserts x before the first stored value that is not smaller, so equal values are all kept.
void InsertSorted(TVarArr& values, int32_t& n, double x) {
  int at = 1;
  while (at <= n && values[at] < x) ++at;
  for (int i = n; i >= at; --i) values[i + 1] = values[i];
  values[at] = x;
  ++n;
}

}  // namespace

TVarValueDialog::TVarValueDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TVarValueDialog>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  FitFieldWidth(ui_->edName, "OP888");
  FitFieldWidth(ui_->edValue, "-888,88m");
  ui_->lbUnits->setMinimumWidth(ui_->lbUnits->fontMetrics().horizontalAdvance("Ohm"));
  SetupGrid();
  connect(ui_->btnDelete, &QPushButton::clicked, this, &TVarValueDialog::btnDeleteClick);
}

TVarValueDialog::~TVarValueDialog() = default;

void TVarValueDialog::SetupGrid() {
  QTableWidget* grid = ui_->sgVar;
  // 54 x 18 pixels for the design's font; wider fonts get room for the widest value text.
  const QFontMetrics metrics = grid->fontMetrics();
  const int width = std::max(54, metrics.horizontalAdvance(QString::fromUtf8("-0,1000µ")) + 10);
  const int height = std::max(18, metrics.height() + 6);
  // The columns share the dialog's width, which the part's group may widen.
  grid->horizontalHeader()->setMinimumSectionSize(width);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int r = 0; r < kRows; ++r) grid->setRowHeight(r, height);
  grid->setMinimumWidth(kColumns * width + 2 * grid->frameWidth());
  grid->setFixedHeight(kRows * height + 2 * grid->frameWidth());
  for (int k = 1; k <= kMaxVarValues; ++k) {
    grid->setItem((k - 1) % kRows, (k - 1) / kRows, new QTableWidgetItem);
  }
  grid->setItemDelegate(new TCellDelegate([this](int key) { return sgVarKeyDown(key); }, grid));
  grid->installEventFilter(this);
}

QTableWidgetItem* TVarValueDialog::Cell(int k) const {
  return ui_->sgVar->item((k - 1) % kRows, (k - 1) / kRows);
}

bool TVarValueDialog::Execute(const TPart& part, int32_t& count, TVarArr& values) {
  ShowValues(part, count, values);
  CentreOnScreen(*this);
  if (exec() != QDialog::Accepted) return false;
  ReadValues(count, values);
  return true;
}

void TVarValueDialog::ShowValues(const TPart& part, int32_t count, const TVarArr& values) {
  ui_->edName->setText(QString::fromStdString(PartName(part)));
  ui_->edValue->setText(QString::fromStdString(ValueToStr(part.Value, 3)));
  ui_->lbUnits->setText(msg::kPartUnits[static_cast<int>(part.Typ)]);
  // A cell editor still open from the last use is closed first, so that its text cannot come
  // back into the emptied grid.
  ui_->sgVar->setCurrentIndex(QModelIndex());
  btnDeleteClick();
  for (int k = 1; k <= std::min(count, kMaxVarValues); ++k) {
    Cell(k)->setText(QString::fromStdString(ValueToStr(values[k], 3)));
  }
  shownValues_ = values;
  shownTexts_.clear();
  for (int k = 1; k <= kMaxVarValues; ++k) shownTexts_ << Cell(k)->text();
  ui_->sgVar->setCurrentCell(0, 0);
  ui_->sgVar->setFocus();
}

void TVarValueDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui_->sgVar->edit(ui_->sgVar->currentIndex());
}

void TVarValueDialog::ReadValues(int32_t& count, TVarArr& values) const {
  int32_t n = 0;
  for (int k = 1; k <= kMaxVarValues; ++k) {
    const QString text = Cell(k)->text();
    if (text.isEmpty()) continue;
    double value = shownValues_[k];
    if (text != shownTexts_[k - 1]) StrToValue(text.toStdString(), value);
    InsertSorted(values, n, value);
  }
  count = n;
}

void TVarValueDialog::done(int result) {
  if (result == QDialog::Accepted && !FormCloseQuery()) return;
  QDialog::done(result);
}

bool TVarValueDialog::FormCloseQuery() {
  for (int k = 1; k <= kMaxVarValues; ++k) {
    const std::string text = Cell(k)->text().toStdString();
    double value = 0;
    if (!text.empty() && !StrToValue(text, value)) {
      ErrorDialog(msg::kValueError);
      return false;
    }
  }
  return true;
}

bool TVarValueDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->sgVar) {
    if (event->type() == QEvent::KeyPress && sgVarKeyDown(static_cast<QKeyEvent*>(event)->key())) {
      return true;
    }
    // Coming to the grid from elsewhere opens the current cell's editor. Not when the focus
    // comes back from a closed editor (Esc, Shift+Tab), so that Esc can then cancel and
    // Shift+Tab go on.
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::ActiveWindowFocusReason) {
        ui_->sgVar->edit(ui_->sgVar->currentIndex());
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TVarValueDialog::sgVarKeyDown(int key) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (!enter && key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
  // The cells in the order Enter walks them: down each column, then the next column.
  constexpr int kCells = kRows * kColumns;
  const int row = ui_->sgVar->currentRow();  // -1 before any cell: the first is next
  const int cell = row < 0 ? -1 : std::max(0, ui_->sgVar->currentColumn()) * kRows + row;
  int next = (cell + 1) % kCells;  // Enter goes round
  if (key == Qt::Key_Tab && cell == kCells - 1) return false;
  if (key == Qt::Key_Backtab) {
    if (cell <= 0) {
      // From an open editor Qt would move the focus only to the grid itself.
      ui_->sgVar->setFocus(Qt::OtherFocusReason);
      focusNextPrevChild(false);
      return true;
    }
    next = cell - 1;
  }
  ui_->sgVar->setCurrentCell(next % kRows, next / kRows);
  return true;
}

void TVarValueDialog::btnDeleteClick() {
  for (int k = 1; k <= kMaxVarValues; ++k) Cell(k)->setText(QString());
}
