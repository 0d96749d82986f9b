#pragma once

#include <QStringList>
#include <QUndoCommand>
#include <functional>

#include "app/window/panels/display_settings.h"
#include "core/model/circuit_model.h"

// What an edit changes: the circuit, and the entries that the circuit takes only on "Anzeigen"
// or saving (the node fields and the scale controls), so that undoing gives both back.
struct TEditState {
  TCircuitState circuit;
  QStringList nodes;  // input and outputs as typed
  TScaleEntries scales;

  bool operator==(const TEditState&) const = default;
};

// One undoable edit: the states before and after it and its German name. It is pushed after the
// edit is made, so its first redo does nothing. The steps of one typed-into field merge, so that
// a run of typing is undone at once; back at its start the run disappears.
class TCircuitStep : public QUndoCommand {
 public:
  using TRestore = std::function<void(const TEditState&)>;

  // field: the control typed into; null for an edit that stands alone.
  TCircuitStep(const QString& name, const QObject* field, TEditState before, TEditState after,
               TRestore restore);

  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;
  void undo() override;
  void redo() override;

 private:
  const QObject* field_;
  TEditState before_;
  TEditState after_;
  TRestore restore_;
  bool pushed_ = true;
};
