#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "app/window/document/edit_state.h"

class QUndoStack;

// The circuit being edited, with its undo history, its file name and its modified state. Every
// change of the circuit is a named step applied through Apply, which records it and announces
// it; the rest of the window reads the circuit through a const reference. The entries typed but
// not yet taken over (the node fields and the scale controls) are a draft that each step records
// with the circuit, so that undoing gives both back.
class TCircuitDocument : public QObject {
  Q_OBJECT

 public:
  using TChange = std::function<void(TCircuitState&)>;
  using TDraftSource = std::function<TEditState(const TCircuitState&)>;

  explicit TCircuitDocument(QObject* parent = nullptr);

  const TCircuitState& Circuit() const { return state_.circuit; }
  // The circuit with the entries as the controls show them now.
  TEditState Current() const { return draft_ ? draft_(state_.circuit) : state_; }
  // Where the draft is read: the circuit with the entries as the controls show them. Set once
  // by the window.
  void SetDraftSource(TDraftSource source) { draft_ = std::move(source); }

  // The change applied to the circuit as the step `step`, if it or the draft changed anything.
  // field: the control typed into, whose run of typing is one step; null for other edits.
  // show: puts the changed circuit into the controls before the draft is read.
  void Apply(const QString& step, const TChange& change, const QObject* field = nullptr,
             const std::function<void()>& show = {});
  // The draft taken over into the circuit, as "Anzeigen" and saving do: no step of its own, as
  // the entries were steps when typed.
  void TakeOver(const TChange& change);
  // A circuit just created or loaded: nothing to undo, nothing modified. show: as for Apply.
  void Reset(const TCircuitState& circuit, const std::function<void()>& show = {});

  QUndoStack& History() const { return *history_; }
  // Whether the history stands elsewhere than where the circuit was created, loaded or saved.
  bool IsModified() const;
  // The present state is the saved one; MarkUnsaved: no state is (a circuit in no file yet).
  void MarkSaved();
  void MarkUnsaved();

  // The circuit's file; empty for a circuit not yet saved.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

 signals:
  // A step was applied; field as given to Apply.
  void Changed(const QObject* field);
  // Undo or redo put a state back into the document; the controls are to show it.
  void Restored(const TEditState& state);

 private:
  void Restore(const TEditState& state);

  QUndoStack* history_;  // a child of the document
  TDraftSource draft_;
  TEditState state_;
  std::string fileName_;
};
