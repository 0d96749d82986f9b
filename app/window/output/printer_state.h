#pragma once

#include <QPrinterInfo>
#include <QString>
#include <memory>
#include <string>

#include "plot/plot_types.h"

class QPrinter;
class QWidget;
struct TCircuitModel;
struct TDiagramPage;

// The printer the window prints on, with the paper of the last set-up, and the size of the page
// every diagram is laid out on.
class TPrinterState {
 public:
  // The installed printer of this name (see SelectPrinter); without any printer the name stays,
  // so that the settings keep it.
  explicit TPrinterState(const std::string& name);
  ~TPrinterState();
  TPrinterState(const TPrinterState&) = delete;
  TPrinterState& operator=(const TPrinterState&) = delete;

  bool Installed() const { return !Printer_.isNull(); }
  const std::string& PrtName() const { return PrtName_; }
  TFPoint PrSize() const { return PrSize_; }
  // The status bar's printer line.
  QString StatusText() const;

  // The page size from the printer's default paper (or without a printer).
  void MeasurePage();
  // The printer set-up dialog; the chosen printer and paper give the page size. False when the
  // user cancels.
  bool Setup(QWidget* parent);
  bool Print(const std::string& title, const TCircuitModel& model, const TDiagramPage& page);

 private:
  // The selected printer with the paper of the last set-up; made when first needed.
  QPrinter& OutputPrinter();
  void SetPrinter(const QPrinterInfo& printer);

  std::string PrtName_;
  QPrinterInfo Printer_;  // null when none is installed
  std::unique_ptr<QPrinter> OutputPrinter_;
  TFPoint PrSize_;
};
