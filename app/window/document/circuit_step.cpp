/*
 * Undoes and redoes an edit by handing a complete state to restore_, without knowing what was
 * changed.
 */
#include "app/window/document/circuit_step.h"

#include <utility>

namespace {

// One id for every typed step; mergeWith tells the fields apart.
constexpr int kTypedStep = 1;

}  // namespace

TCircuitStep::TCircuitStep(const QString& name, const QObject* field, TEditState before,
                           TEditState after, TRestore restore)
    : QUndoCommand(name),
      field_(field),
      before_(std::move(before)),
      after_(std::move(after)),
      restore_(std::move(restore)) {}

// QUndoStack never merges commands with the id -1.
int TCircuitStep::id() const { return field_ != nullptr ? kTypedStep : -1; }

bool TCircuitStep::mergeWith(const QUndoCommand* other) {
  const auto* step = static_cast<const TCircuitStep*>(other);
  if (step->field_ != field_) return false;
  // before_ stays that of the first keystroke: typing 4, then 7, leaves one step from the empty
  // field to 47.
  after_ = step->after_;
  setObsolete(after_ == before_);
  return true;
}

void TCircuitStep::undo() { restore_(before_); }

void TCircuitStep::redo() {
  if (std::exchange(pushed_, false)) return;
  restore_(after_);
}
