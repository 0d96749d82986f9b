/*
 * Keeps the selected printer, its name and the page size in step, and prints diagram pages with
 * them. The constructor only selects the printer; MeasurePage or Setup sets the page size that
 * Print passes on.
 */
#include "app/window/output/printer_state.h"

#include <QPrinter>
#include <optional>

#include "app/presentation/window_messages.h"
#include "app/window/output/printer_choice.h"
#include "app/window/output/printer_setup.h"
#include "diagram/diagram_print.h"
#include "diagram/page_setup.h"

TPrinterState::TPrinterState(const std::string& name) : PrtName_(name) {
  SetPrinter(SelectPrinter(name));
}

TPrinterState::~TPrinterState() = default;

void TPrinterState::SetPrinter(const QPrinterInfo& printer) {
  Printer_ = printer;
  if (Installed()) PrtName_ = Printer_.printerName().toStdString();
}

QString TPrinterState::StatusText() const {
  return Installed() ? QString::fromStdString(msg::kOutputTo + PrtName_)
                     : QString(msg::kNoPrinter);
}

void TPrinterState::MeasurePage() { PrSize_ = GetPrinterPageSize(TPlot(), PrinterPage(Printer_)); }

QPrinter& TPrinterState::OutputPrinter() {
  // Made once and then kept, so the paper chosen in Setup also holds for later prints and starts
  // the next set-up.
  if (!OutputPrinter_) OutputPrinter_ = MakePrinter(Printer_);
  return *OutputPrinter_;
}

bool TPrinterState::Setup(QWidget* parent) {
  std::unique_ptr<QPrinter> chosen = ChoosePrinter(parent, OutputPrinter());
  if (!chosen) return false;
  OutputPrinter_ = std::move(chosen);
  SetPrinter(QPrinterInfo(*OutputPrinter_));
  // After a set-up the size comes from the chosen printer's own page, not from the default paper
  // MeasurePage uses.
  PrSize_ = Installed() ? OrientedPageSize(*OutputPrinter_) : GetPrinterPageSize(TPlot(), std::nullopt);
  return true;
}

bool TPrinterState::Print(const std::string& title, const TCircuitModel& model,
                          const TDiagramPage& page) {
  return PrintDiagram(OutputPrinter(), title, PrSize_, model, page);
}
