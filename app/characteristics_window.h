#pragma once

#include <QDialog>
#include <string>

#include "app/characteristics_table.h"

class QLabel;
class QTableWidget;
struct TCircuitModel;

// The characteristic values of every output and variant of the last calculation, as a table
// that can be copied. A window of its own beside the main window, not modal.
class TCharacteristicsWindow : public QDialog {
 public:
  explicit TCharacteristicsWindow(QWidget* parent = nullptr);

  // Measures the calculated circuit and fills the table with its values; without results the
  // table is empty and a note says why.
  void SetResults(const TCircuitModel* results);
  const TValueTable& Table() const { return table_; }
  // The whole table to the clipboard, tab-separated.
  void CopyTable();

 private:
  void FitToTable();

  QLabel* note_;
  QTableWidget* grid_;
  TValueTable table_;
};
