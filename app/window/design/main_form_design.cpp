// The filter design in the main window: the menu item "Filter entwerfen …" in "Schaltung", and
// the designed circuit taken as a new, unnamed circuit in one undoable step.
#include <QAction>
#include <QMenu>

#include "app/presentation/design_messages.h"
#include "app/window/design/filter_design_dialog.h"
#include "app/window/document/circuit_document.h"
#include "app/window/files/file_commands.h"
#include "app/window/main_form.h"
#include "app/window/panels/netlist_control.h"
#include "ui_main_form.h"

void TMainForm::SetupDesign() {
  auto* item = new QAction(QString::fromUtf8(msg::kDesignItem), this);
  item->setObjectName(QStringLiteral("ItemDesign"));
  ui_->MenuCircuit->insertAction(ui_->ItemLoad, item);
  auto* dialog = new TFilterDesignDialog(this);  // keeps its choices from use to use
  connect(item, &QAction::triggered, this, [this, dialog] {
    if (!dialog->Execute([this] { return Files_->SaveQuestion(); })) return;
    // A new circuit, as after "Neu": saving asks for a name, so that no file is overwritten by
    // the design unasked. Undo gives the circuit before back.
    document_->SetFileName({});
    document_->Apply(
        QString::fromUtf8(msg::kStepDesign),
        [dialog](TCircuitState& circuit) { circuit = dialog->Design().Circuit; }, nullptr,
        [this] {
          ShowEntries();
          Netlist_->Show(true);
        });
    ShowTitle();
    CalculateLoaded();
  });
}
