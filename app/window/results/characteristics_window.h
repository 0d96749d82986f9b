#pragma once

#include <QDialog>
#include <string>

#include "app/presentation/characteristics_table.h"

class QLabel;
class QTableWidget;
struct TCircuitModel;
struct TToleranceBand;

// The characteristic values of every output and variant of the last calculation, as a table
// that can be copied. A window of its own beside the main window, not modal.
class TCharacteristicsWindow : public QDialog {
 public:
  explicit TCharacteristicsWindow(QWidget* parent = nullptr);

  // Measures the calculated circuit and fills the table with its values; without results the
  // table is empty and a note says why.
  void SetResults(const TCircuitModel* results);
  // The spread of the values over the tolerance band's samples below the table; none takes it
  // away. The band belongs to the results last set.
  void SetBand(const TToleranceBand* band);
  const TValueTable& Table() const { return table_; }
  // The whole table to the clipboard, tab-separated.
  void CopyTable();

 private:
  void FitToTable();
  void GrowToTable();

  void Fill();

  const TCircuitModel* results_ = nullptr;
  std::vector<TCurveCharacteristics> values_;
  const TToleranceBand* band_ = nullptr;
  QLabel* note_;
  QTableWidget* grid_;
  TValueTable table_;
};
