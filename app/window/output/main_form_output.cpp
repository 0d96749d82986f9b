// The main window's diagram output: copy, save as a picture file, print, and the printer set-up.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>
#include <memory>

#include "app/presentation/window_messages.h"
#include "app/window/main_form.h"
#include "app/window/output/diagram_file_dialog.h"
#include "app/window/output/printer_state.h"
#include "app/window/view/diagram_view.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "diagram/diagram_clipboard.h"
#include "diagram/diagram_output.h"
#include "diagram/diagram_print.h"
#include "ui_main_form.h"
#include "widgets/message_dialogs.h"

namespace {

QString MessageText(const char* message, const std::string& arg) {
  return QString::fromStdString(msg::WithFullStop(msg::Format(message, arg)));
}

// What the output commands draw: the results as drawn on the screen, so that the page names the
// values its curves were calculated with; without results the circuit's page without curves.
class TOutputModel {
 public:
  TOutputModel(TDiagramView& view, const TCircuitState& circuit) {
    if (view.Calculated()) {
      model_ = &view.Drawn();
      return;
    }
    own_ = std::make_unique<TCircuitModel>();
    static_cast<TCircuitState&>(*own_) = circuit;
    model_ = own_.get();
  }

  const TCircuitModel& operator*() const { return *model_; }

 private:
  std::unique_ptr<TCircuitModel> own_;
  const TCircuitModel* model_;
};

}  // namespace

void TMainForm::SetupOutputCommands() {
  connect(ui_->ItemCopy, &QAction::triggered, this, &TMainForm::btnCopyClick);
  connect(ui_->btnCopy, &QToolButton::clicked, this, &TMainForm::btnCopyClick);
  connect(ui_->ItemExport, &QAction::triggered, this, &TMainForm::btnExportClick);
  connect(ui_->btnExport, &QToolButton::clicked, this, &TMainForm::btnExportClick);
  connect(ui_->ItemPrint, &QAction::triggered, this, &TMainForm::btnPrintClick);
  connect(ui_->btnPrint, &QToolButton::clicked, this, &TMainForm::btnPrintClick);
  connect(ui_->ItemPrintSetup, &QAction::triggered, this, &TMainForm::ItemPrintSetupClick);
}

TDiagramPage TMainForm::OutputPage() const {
  TDiagramPage page = Page();
  page.Curves = Calculated();
  return page;
}

void TMainForm::btnCopyClick() {
  QGuiApplication::clipboard()->setMimeData(
      DiagramMimeData(Diagram_->Plot(), *TOutputModel(*Diagram_, Circuit()), OutputPage())
          .release());
}

void TMainForm::btnExportClick() {
  TDiagramFile file{{}, DiagramFormat_};
  if (!ChooseDiagramFile(this, DataPath_, ProposedDiagramName(SchName()), file)) return;
  DiagramFormat_ = file.Format;
  if (!ExportDiagram(file.Name, file.Format, PrSize(), *TOutputModel(*Diagram_, Circuit()),
                    OutputPage())) {
    ErrorDialog(::PrgName, MessageText(msg::kCannotWrite, file.Name));
  }
}

void TMainForm::btnPrintClick() {
  if (!ConfirmDialog(::PrgName,
                     QString::fromStdString(msg::Format(msg::kPrintQuestion, PrtName())))) {
    return;
  }
  if (!Printer_->Print(PrintJobTitle(Description()), *TOutputModel(*Diagram_, Circuit()),
                       OutputPage())) {
    ErrorDialog(::PrgName, MessageText(msg::kCannotPrint, PrtName()));
  }
}

void TMainForm::ItemPrintSetupClick() {
  if (!Printer_->Setup(this)) return;
  ShowPrinterStatus();
  Diagram_->SetPageSize(Printer_->PrSize());
}
