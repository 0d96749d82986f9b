// The circuit document in the main window: the undo history's commands, the typed fields as
// steps, and the controls showing a state the history puts back.
#include <QUndoStack>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/document/history_keys.h"
#include "app/window/document/history_menu.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

void TMainForm::SetupHistory() {
  QUndoStack* history = &document_->History();
  document_->SetDraftSource([this](const TCircuitState& circuit) { return EditState(circuit); });
  new THistoryMenu(*history, {ui_->ItemUndo, ui_->btnUndo}, {ui_->ItemRedo, ui_->btnRedo}, this);
  connect(history, &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  connect(document_, &TCircuitDocument::Changed, this, &TMainForm::CircuitChanged);
  connect(document_, &TCircuitDocument::Restored, this, &TMainForm::RestoreEditState);
  connect(ui_->edDescription, &QLineEdit::textEdited, this, [this](const QString& text) {
    document_->Apply(
        QString::fromUtf8(msg::kStepDescription),
        [&](TCircuitState& circuit) { circuit.Description = text.toStdString(); },
        ui_->edDescription);
  });
  // The node fields are a draft until "Anzeigen" takes them over.
  for (QLineEdit* field : {ui_->edInput, ui_->edOutputs}) {
    connect(field, &QLineEdit::textEdited, this, [this, field] {
      document_->Apply(QString::fromUtf8(msg::kStepNodes), {}, field);
    });
  }
}

void TMainForm::SetupHistoryKeys() {
  auto* keys = new THistoryKeys(*ui_->ItemUndo, *ui_->ItemRedo, this);
  keys->Watch(centralWidget()->findChildren<QLineEdit*>());
}

void TMainForm::ResetCircuit(const TCircuitState& circuit) {
  document_->Reset(circuit, [this] { ShowCircuit(); });
}

bool TMainForm::IsCircuitModified() const { return document_->IsModified(); }

void TMainForm::ClearModified() { document_->MarkSaved(); }

void TMainForm::CircuitChanged() {
  // Line settings show at once; the curves stay those of the last calculation.
  ui_->GrafikFeld->update();
}

TEditState TMainForm::EditState(const TCircuitState& circuit) const {
  return {circuit, {ui_->edInput->text(), ui_->edOutputs->text()}, Settings()->ScaleEntries()};
}

void TMainForm::RestoreEditState(const TEditState& state) {
  ShowEntries();
  ui_->edInput->setText(state.nodes.value(0));
  ui_->edOutputs->setText(state.nodes.value(1));
  Settings()->ShowScaleEntries(state.scales);
  ui_->GrafikFeld->update();
}
