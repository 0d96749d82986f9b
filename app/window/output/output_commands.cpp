/*
 * Carries out copying, exporting and printing of the diagram. Each command draws from a
 * TOutputModel made for that one call and asks the page source for the current page. Export and
 * print report a failed write in an error box, and both first need the user's consent. The export
 * format and page size chosen last are kept between calls as the next preselection.
 */
#include "app/window/output/output_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <memory>

#include "app/presentation/window_messages.h"
#include "app/window/output/diagram_file_dialog.h"
#include "app/window/output/printer_state.h"
#include "app/window/view/diagram_view.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/model/paper_size.h"
#include "diagram/diagram_clipboard.h"
#include "diagram/diagram_page.h"
#include "diagram/diagram_print.h"
#include "widgets/message_dialogs.h"

namespace {

QString MessageText(const char* message, const std::string& arg) {
  return QString::fromStdString(msg::WithFullStop(msg::Format(message, arg)));
}

// What the output commands draw: the results as drawn on the screen, so that the page names the
// values its curves were calculated with; without results the circuit's page without curves.
class TOutputModel {
 public:
  // With results, model_ points at the view's own model and own_ stays empty, so the view has to
  // outlive this object. Otherwise own_ holds a copy of the circuit.
  TOutputModel(TDiagramView& view, const TCircuitState& circuit) {
    if (view.Calculated()) {
      model_ = &view.Drawn();
      return;
    }
    own_ = std::make_unique<TCircuitModel>();
    // Only the circuit part is assigned; whatever TCircuitModel adds to it stays as constructed.
    static_cast<TCircuitState&>(*own_) = circuit;
    model_ = own_.get();
  }

  const TCircuitModel& operator*() const { return *model_; }

 private:
  std::unique_ptr<TCircuitModel> own_;
  const TCircuitModel* model_;
};

}  // namespace

TOutputCommands::TOutputCommands(QWidget& window, TDiagramView& view, const QWidget& area,
                                 TPrinterState& printer, const TCircuitState& circuit,
                                 TPageSource page)
    : window_(window),
      view_(view),
      area_(area),
      printer_(printer),
      circuit_(circuit),
      page_(std::move(page)) {}

// Turns the dialog's page index into centimetres. With four papers, 1 to 4 pick papers[0] to
// papers[3], 5 is the window's size, and 0 or an index out of range gives the printer's page.
TFPoint TOutputCommands::PageSize(int choice) const {
  const std::vector<TPaperChoice>& papers = PaperChoices();
  if (choice >= 1 && choice <= static_cast<int>(papers.size())) {
    return {papers[choice - 1].size.Width, papers[choice - 1].size.Height};
  }
  if (choice != WindowPageChoice()) return printer_.PrSize();
  // The plot field as large as the diagram on the screen, the margins of 1 cm around it.
  constexpr double kCmPerInch = 2.54;
  // A plot area 960 pixels wide at 96 dpi is 10 inches, so 25.4 cm, and with both margins 27.4 cm.
  return {static_cast<double>(area_.width()) / area_.logicalDpiX() * kCmPerInch + 2,
          static_cast<double>(area_.height()) / area_.logicalDpiY() * kCmPerInch + 2};
}

void TOutputCommands::Copy() {
  // The clipboard takes ownership of the mime data, hence release().
  QGuiApplication::clipboard()->setMimeData(
      DiagramMimeData(view_.Plot(), *TOutputModel(view_, circuit_), page_()).release());
}

void TOutputCommands::Export(const std::string& folder, const std::string& circuitFile) {
  TDiagramFile file{{}, format_, paper_};
  if (!ChooseDiagramFile(&window_, folder, ProposedDiagramName(circuitFile), file)) return;
  // Kept before writing, so a failed export still preselects this choice next time; a cancelled
  // dialog changes neither.
  format_ = file.Format;
  paper_ = file.Page;
  if (!ExportDiagram(file.Name, file.Format, PageSize(file.Page), *TOutputModel(view_, circuit_),
                     page_())) {
    ErrorDialog(::PrgName, MessageText(msg::kCannotWrite, file.Name));
  }
}

void TOutputCommands::Print(const std::string& title) {
  if (!ConfirmDialog(::PrgName, QString::fromStdString(
                                    msg::Format(msg::kPrintQuestion, printer_.PrtName())))) {
    return;
  }
  if (!printer_.Print(title, *TOutputModel(view_, circuit_), page_())) {
    ErrorDialog(::PrgName, MessageText(msg::kCannotPrint, printer_.PrtName()));
  }
}
