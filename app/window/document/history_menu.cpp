/*
 * Wires a menu item and a tool button for undo, and a pair for redo, straight to the QUndoStack,
 * so a click runs the stack without passing through this object. The stack's indexChanged then
 * calls ShowTexts, which reads captions and enabled states afresh from the stack, so no copy of
 * them has to be kept in step.
 */
#include "app/window/document/history_menu.h"

#include <QAction>
#include <QToolButton>
#include <QUndoStack>

#include "app/presentation/window_messages.h"

namespace {

// "&Rückgängig: R2 löschen", or the command alone when there is no step.
QString StepCaption(const char* command, const QString& step) {
  const QString caption = QString::fromUtf8(command);
  return step.isEmpty() ? caption : caption + QStringLiteral(": ") + step;
}

}  // namespace

THistoryMenu::THistoryMenu(QUndoStack& history, TCommand undo, TCommand redo, QObject* parent)
    : QObject(parent), history_(history), undo_(undo), redo_(redo) {
  redo_.item->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(undo_.item, &QAction::triggered, &history_, &QUndoStack::undo);
  connect(redo_.item, &QAction::triggered, &history_, &QUndoStack::redo);
  connect(undo_.button, &QToolButton::clicked, &history_, &QUndoStack::undo);
  connect(redo_.button, &QToolButton::clicked, &history_, &QUndoStack::redo);
  connect(&history_, &QUndoStack::indexChanged, this, &THistoryMenu::ShowTexts);
  // The stack has sent no signal yet, so the first texts and enabled states are set here.
  ShowTexts();
}

void THistoryMenu::ShowTexts() {
  const struct {
    TCommand command;
    const char* name;
    bool enabled;
    QString step;
  } commands[] = {{undo_, msg::kUndo, history_.canUndo(), history_.undoText()},
                  {redo_, msg::kRedo, history_.canRedo(), history_.redoText()}};
  for (const auto& c : commands) {
    const QString caption = StepCaption(c.name, c.step);
    c.command.item->setText(caption);
    c.command.item->setEnabled(c.enabled);
    // The item needs the ampersand as its mnemonic, so it is removed from a copy: "&Rückgängig: R2
    // löschen" gives the tip "Rückgängig: R2 löschen".
    c.command.button->setToolTip(QString(caption).remove(QLatin1Char('&')));
    c.command.button->setEnabled(c.enabled);
  }
}
