#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "core/model/circuit_model.h"

namespace Ui {
class TVarValueDialog;
}
class QTableWidgetItem;

// The modal dialog for the values of the variable part: a grid of 5 x 4 cells, always in edit
// mode, filled down the columns. Made once and reused: every Execute empties and refills it.
class TVarValueDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TVarValueDialog(QWidget* parent = nullptr);
  ~TVarValueDialog() override;

  // Shows the part and the values 1..count. On OK the non-empty cells, read down the columns,
  // become the values in ascending order (equal ones all kept; a cell left as shown keeps its
  // exact value) and the result is true; otherwise count and values are untouched.
  bool Execute(const TPart& part, int32_t& count, TVarArr& values);

  // Closing with OK only when every non-empty cell holds a value text.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The dialog opens with the first cell in edit mode.
  void showEvent(QShowEvent* event) override;

 private:
  // Value k = 1..20: column (k - 1) div 4, row (k - 1) mod 4.
  QTableWidgetItem* Cell(int k) const;
  void SetupGrid();
  void ShowValues(const TPart& part, int32_t count, const TVarArr& values);
  void ReadValues(int32_t& count, TVarArr& values) const;
  bool FormCloseQuery();
  // Enter moves to the next cell down the columns, from the last to the first; true when the
  // key was taken.
  bool sgVarKeyDown(int key);
  void btnDeleteClick();

  std::unique_ptr<Ui::TVarValueDialog> ui_;
  // The values as Execute got them and the texts their cells were given: a cell still holding
  // its text gives the exact value, which the text only rounds.
  TVarArr shownValues_;
  QStringList shownTexts_;
};
