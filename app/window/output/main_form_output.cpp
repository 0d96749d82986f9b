// The main window's diagram output: copy, save as a picture file, print, and the printer set-up.
#include <QAction>
#include <QToolButton>

#include "app/presentation/window_messages.h"
#include "app/window/main_form.h"
#include "app/window/output/diagram_file_dialog.h"
#include "app/window/output/output_commands.h"
#include "app/window/output/values_file.h"
#include "app/window/output/printer_state.h"
#include "app/window/view/diagram_view.h"
#include "core/io/csv_export.h"
#include "diagram/diagram_print.h"
#include "ui_main_form.h"

// Has to run after Diagram_ and Printer_ are made, as both are dereferenced here. Output_ is
// declared after them in the class, so it is destroyed before them.
void TMainForm::SetupOutputCommands() {
  connect(ui_->ItemCopy, &QAction::triggered, this, &TMainForm::btnCopyClick);
  connect(ui_->btnCopy, &QToolButton::clicked, this, &TMainForm::btnCopyClick);
  connect(ui_->ItemExport, &QAction::triggered, this, &TMainForm::btnExportClick);
  connect(ui_->btnExport, &QToolButton::clicked, this, &TMainForm::btnExportClick);
  connect(ui_->ItemPrint, &QAction::triggered, this, &TMainForm::btnPrintClick);
  connect(ui_->btnPrint, &QToolButton::clicked, this, &TMainForm::btnPrintClick);
  connect(ui_->ItemPrintSetup, &QAction::triggered, this, &TMainForm::ItemPrintSetupClick);
  auto* values = new QAction(QString::fromUtf8(msg::kSaveValuesItem), this);
  values->setObjectName(QStringLiteral("ItemSaveValues"));
  // insertAction puts the new entry directly above ItemCopy in the menu.
  ui_->MenuDiagram->insertAction(ui_->ItemCopy, values);
  connect(values, &QAction::triggered, this, &TMainForm::ItemSaveValuesClick);
  // The page comes as a function, called anew by each copy, export or print, so a command uses the
  // page as it stands at that moment.
  Output_ = std::make_unique<TOutputCommands>(*this, *Diagram_, *ui_->GrafikFeld, *Printer_, Circuit(), [this] {
    TDiagramPage page = Page();
    page.Curves = Calculated();  // without curves while nothing is calculated
    return page;
  });
}

void TMainForm::btnCopyClick() { Output_->Copy(); }

// The dialog starts in the data folder, wherever the circuit file lies; SchName only supplies the
// proposed name.
void TMainForm::btnExportClick() { Output_->Export(DataPath_, SchName()); }

// While nothing is calculated, SaveCurveValues gets a null model instead of the drawn one.
void TMainForm::ItemSaveValuesClick() {
  // The Bode and the locus page show the same curves: both are written as --csv writes them.
  SaveCurveValues(this, DataPath_, ProposedDiagramName(SchName()),
                  Diagram_->Calculated() ? &Diagram_->Drawn() : nullptr, WriteResultsCsv);
}

// The job title follows the description field as typed, even before ReadEntries has taken it over.
void TMainForm::btnPrintClick() { Output_->Print(PrintJobTitle(Description())); }

void TMainForm::ItemPrintSetupClick() {
  // When Setup answers false, the printer line and the diagram's page size stay as they were.
  if (!Printer_->Setup(this)) return;
  ShowPrinterStatus();
  Diagram_->SetPageSize(Printer_->PrSize());
}
