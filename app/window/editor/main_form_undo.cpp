// The undo history of the main window: every edit of the circuit is a step that "Bearbeiten"
// takes back and does again; the modified state is the history's distance from the saved state.
#include <QUndoStack>

#include "app/presentation/window_messages.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

namespace {

// "&Rückgängig: R2 löschen", or the command alone when there is no step.
QString StepCaption(const char* command, const QString& step) {
  const QString caption = QString::fromUtf8(command);
  return step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
}

// The range of an automatic scale (the frequency has none) is a result of the last calculation, not an edit: a step keeps
// the ranges the curves on screen were scaled with.
void KeepAutomaticRanges(TCircuitState& state, const TCircuitState& calculated) {
  for (TScale TCircuitState::*scale : {&TCircuitState::ScAmpl, &TCircuitState::ScPhase,
                                       &TCircuitState::ScReal, &TCircuitState::ScImag}) {
    TScale& kept = state.*scale;
    const TScale& shown = calculated.*scale;
    if (kept.Auto && shown.Auto) {
      kept.SBeg = shown.SBeg;
      kept.SEnd = shown.SEnd;
    }
  }
}

}  // namespace

void TMainForm::SetupHistory() {
  ui_->ItemRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(ui_->ItemUndo, &QAction::triggered, history_, &QUndoStack::undo);
  connect(ui_->ItemRedo, &QAction::triggered, history_, &QUndoStack::redo);
  connect(ui_->btnUndo, &QToolButton::clicked, history_, &QUndoStack::undo);
  connect(ui_->btnRedo, &QToolButton::clicked, history_, &QUndoStack::redo);
  connect(history_, &QUndoStack::indexChanged, this, &TMainForm::ShowHistoryTexts);
  connect(history_, &QUndoStack::cleanChanged, this,
          [this](bool clean) { setWindowModified(!clean); });
  connect(ui_->edDescription, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_->Description = text.toStdString();
    RecordStep(QString::fromUtf8(msg::kStepDescription), ui_->edDescription);
  });
  for (QLineEdit* field : {ui_->edInput, ui_->edOutputs}) {
    connect(field, &QLineEdit::textEdited, this,
            [this, field] { RecordStep(QString::fromUtf8(msg::kStepNodes), field); });
  }
  connect(Settings(), &TDisplaySettings::Changed, this, &TMainForm::RecordStep);
  ShowHistoryTexts();
}

void TMainForm::ShowHistoryTexts() {
  const struct {
    QAction* item;
    QToolButton* button;
    const char* command;
    bool enabled;
    QString step;
  } commands[] = {
      {ui_->ItemUndo, ui_->btnUndo, msg::kUndo, history_->canUndo(), history_->undoText()},
      {ui_->ItemRedo, ui_->btnRedo, msg::kRedo, history_->canRedo(), history_->redoText()}};
  for (const auto& c : commands) {
    const QString caption = StepCaption(c.command, c.step);
    c.item->setText(caption);
    c.item->setEnabled(c.enabled);
    c.button->setToolTip(QString(caption).remove(QLatin1Char('&')));
    c.button->setEnabled(c.enabled);
  }
}

void TMainForm::ResetHistory() {
  history_->clear();
  recorded_ = EditState();
}

bool TMainForm::IsCircuitModified() const { return !history_->isClean(); }

void TMainForm::ClearModified() { history_->setClean(); }

void TMainForm::RecordStep(const QString& step, const QObject* field) {
  TEditState after = EditState();
  KeepAutomaticRanges(recorded_.circuit, after.circuit);
  if (after == recorded_) return;
  TEditState before = std::exchange(recorded_, after);
  history_->push(new TCircuitStep(step, field, std::move(before), std::move(after),
                                  [this](const TEditState& state) { RestoreEditState(state); }));
  ShowNetlist(false);
  // A typed field's edit is complete only when the field is left.
  if (field == nullptr) {
    EditCompleted();
  } else {
    ShowStaleMark();
  }
}

TEditState TMainForm::EditState() const {
  return {*model_, {ui_->edInput->text(), ui_->edOutputs->text()},
          Settings()->ScaleEntries()};
}

void TMainForm::RestoreEditState(const TEditState& state) {
  recorded_ = state;
  KeepAutomaticRanges(recorded_.circuit, *model_);
  static_cast<TCircuitState&>(*model_) = recorded_.circuit;
  ShowEntries();
  ui_->edInput->setText(state.nodes.value(0));
  ui_->edOutputs->setText(state.nodes.value(1));
  Settings()->ShowScaleEntries(state.scales);
  ShowNetlist(false);
  // Line settings show at once; the curves stay those of the last calculation.
  ui_->GrafikFeld->update();
  EditCompleted();
}
