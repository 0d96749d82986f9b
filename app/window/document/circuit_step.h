#pragma once

#include <QStringList>
#include <QUndoCommand>
#include <functional>

#include "app/window/document/edit_state.h"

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
