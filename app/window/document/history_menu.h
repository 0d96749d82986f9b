#pragma once

#include <QObject>

class QAction;
class QToolButton;
class QUndoStack;

// The undo history's commands: "Rückgängig" and "Wiederholen" in the menu "Bearbeiten" and on
// the tool bar, each naming the step it takes back or does again ("&Rückgängig: R2 löschen"),
// disabled while there is none.
class THistoryMenu : public QObject {
  Q_OBJECT

 public:
  struct TCommand {
    QAction* item;
    QToolButton* button;
  };

  THistoryMenu(QUndoStack& history, TCommand undo, TCommand redo, QObject* parent = nullptr);

 private:
  void ShowTexts();

  QUndoStack& history_;
  TCommand undo_;
  TCommand redo_;
};
