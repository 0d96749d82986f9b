/*
 * Holds the edited state and records its changes as whole states before and after. Apply pushes a
 * step only if the two differ; undo and redo come back through Restore, which records nothing.
 */
#include "app/window/document/circuit_document.h"

#include <QUndoStack>
#include <utility>

#include "app/window/document/circuit_step.h"

TCircuitDocument::TCircuitDocument(QObject* parent)
    : QObject(parent), history_(new QUndoStack(this)) {
  state_.circuit.ResetToNewCircuit();
}

void TCircuitDocument::Apply(const QString& step, const TChange& change, const QObject* field,
                             const std::function<void()>& show) {
  TEditState before = state_;
  if (change) change(state_.circuit);
  if (show) show();
  state_ = Current();
  if (state_ == before) return;
  history_->push(new TCircuitStep(step, field, std::move(before), state_,
                                  [this](const TEditState& state) { Restore(state); }));
  emit Changed(field);
}

void TCircuitDocument::TakeOver(const TChange& change) {
  change(state_.circuit);
  state_ = Current();
}

void TCircuitDocument::Reset(const TCircuitState& circuit, const std::function<void()>& show) {
  // Clearing the stack also makes it clean, so IsModified answers false afterwards.
  history_->clear();
  state_.circuit = circuit;
  if (show) show();
  state_ = Current();
}

void TCircuitDocument::Restore(const TEditState& state) {
  // Set before the signal, so that a receiver asking Circuit() gets the restored one.
  state_ = state;
  emit Restored(state_);
}

bool TCircuitDocument::IsModified() const { return !history_->isClean(); }

void TCircuitDocument::MarkSaved() { history_->setClean(); }

// No position is clean after this, so undoing every step still leaves the circuit modified.
void TCircuitDocument::MarkUnsaved() { history_->resetClean(); }
