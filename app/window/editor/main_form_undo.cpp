// The undo history of the main window: every edit of the circuit is a step that "Bearbeiten"
// takes back and does again; the modified state is the history's distance from the saved state.
#include <QUndoStack>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

namespace {

// "&Rückgängig: R2 löschen", or the command alone when there is no step.
QString StepCaption(const char* command, const QString& step) {
  const QString caption = QString::fromUtf8(command);
  return step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
}

}  // namespace

void TMainForm::SetupHistory() {
  QUndoStack* history = &document_->History();
  document_->SetDraftSource([this](const TCircuitState& circuit) { return EditState(circuit); });
  ui_->ItemRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(ui_->ItemUndo, &QAction::triggered, history, &QUndoStack::undo);
  connect(ui_->ItemRedo, &QAction::triggered, history, &QUndoStack::redo);
  connect(ui_->btnUndo, &QToolButton::clicked, history, &QUndoStack::undo);
  connect(ui_->btnRedo, &QToolButton::clicked, history, &QUndoStack::redo);
  connect(history, &QUndoStack::indexChanged, this, &TMainForm::ShowHistoryTexts);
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
  ShowHistoryTexts();
}

void TMainForm::ShowHistoryTexts() {
  const QUndoStack& history = document_->History();
  const struct {
    QAction* item;
    QToolButton* button;
    const char* command;
    bool enabled;
    QString step;
  } commands[] = {
      {ui_->ItemUndo, ui_->btnUndo, msg::kUndo, history.canUndo(), history.undoText()},
      {ui_->ItemRedo, ui_->btnRedo, msg::kRedo, history.canRedo(), history.redoText()}};
  for (const auto& c : commands) {
    const QString caption = StepCaption(c.command, c.step);
    c.item->setText(caption);
    c.item->setEnabled(c.enabled);
    c.button->setToolTip(QString(caption).remove(QLatin1Char('&')));
    c.button->setEnabled(c.enabled);
  }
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
