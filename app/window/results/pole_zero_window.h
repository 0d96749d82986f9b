#pragma once

#include <QDialog>
#include <vector>

#include "app/presentation/pole_zero_table.h"

class QComboBox;
class QLabel;
class QTableWidget;
class TPoleZeroPlot;
struct TCircuitModel;

// The poles and zeros of every variant and output of the last calculation: the table of the
// chosen one beside its pole-zero plot, every table copyable as text. A window of its own beside
// the main window, not modal.
class TPoleZeroWindow : public QDialog {
 public:
  explicit TPoleZeroWindow(QWidget* parent = nullptr);

  // The roots of the calculated circuit into the tables, keeping the chosen variant and output
  // where the new results have it; without results everything is empty and a note says why.
  void SetResults(const TCircuitModel* results);
  const std::vector<TPoleZeroTable>& Tables() const { return tables_; }
  // Shows the table and plot of tables[index].
  void Choose(int index);
  int Chosen() const;
  // Every table to the clipboard, tab-separated under its title.
  void CopyTables();

 private:
  void ShowChosen();

  QLabel* note_;
  QComboBox* choice_;
  QTableWidget* grid_;
  TPoleZeroPlot* plot_;
  std::vector<TPoleZeroTable> tables_;
};
