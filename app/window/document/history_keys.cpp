/*
 * Decides whether an undo or redo key belongs to the text field or to the window. Qt sends
 * ShortcutOverride before it triggers a shortcut, and a field that accepts it takes the key for
 * itself.
 */
#include "app/window/document/history_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool IsKeyOf(const QAction& action, const QKeyEvent& key) {
  return action.shortcuts().contains(QKeySequence(key.keyCombination()));
}

}  // namespace

THistoryKeys::THistoryKeys(QAction& undo, QAction& redo, QObject* parent)
    : QObject(parent), undo_(undo), redo_(redo) {}

void THistoryKeys::Watch(const QList<QLineEdit*>& fields) {
  for (QLineEdit* field : fields) field->installEventFilter(this);
}

bool THistoryKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const auto* field = qobject_cast<const QLineEdit*>(watched);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (field == nullptr) return false;
  // Kept from the field, the override stays unclaimed and the window's command takes the key.
  return (IsKeyOf(undo_, key) && !field->isUndoAvailable()) ||
         (IsKeyOf(redo_, key) && !field->isRedoAvailable());
}
