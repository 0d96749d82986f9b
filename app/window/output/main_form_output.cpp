// The main window's diagram output: copy, save as a picture file, print, and the printer set-up.
#include <QAction>
#include <QToolButton>

#include "app/window/main_form.h"
#include "app/window/output/output_commands.h"
#include "app/window/output/printer_state.h"
#include "app/window/view/diagram_view.h"
#include "diagram/diagram_print.h"
#include "ui_main_form.h"

void TMainForm::SetupOutputCommands() {
  connect(ui_->ItemCopy, &QAction::triggered, this, &TMainForm::btnCopyClick);
  connect(ui_->btnCopy, &QToolButton::clicked, this, &TMainForm::btnCopyClick);
  connect(ui_->ItemExport, &QAction::triggered, this, &TMainForm::btnExportClick);
  connect(ui_->btnExport, &QToolButton::clicked, this, &TMainForm::btnExportClick);
  connect(ui_->ItemPrint, &QAction::triggered, this, &TMainForm::btnPrintClick);
  connect(ui_->btnPrint, &QToolButton::clicked, this, &TMainForm::btnPrintClick);
  connect(ui_->ItemPrintSetup, &QAction::triggered, this, &TMainForm::ItemPrintSetupClick);
  Output_ = std::make_unique<TOutputCommands>(*this, *Diagram_, *Printer_, Circuit(), [this] {
    TDiagramPage page = Page();
    page.Curves = Calculated();  // without curves while nothing is calculated
    return page;
  });
}

void TMainForm::btnCopyClick() { Output_->Copy(); }

void TMainForm::btnExportClick() { Output_->Export(DataPath_, SchName()); }

void TMainForm::btnPrintClick() { Output_->Print(PrintJobTitle(Description())); }

void TMainForm::ItemPrintSetupClick() {
  if (!Printer_->Setup(this)) return;
  ShowPrinterStatus();
  Diagram_->SetPageSize(Printer_->PrSize());
}
