#pragma once

#include <QList>
#include <QObject>

class QAction;
class QLineEdit;

// The window's "Rückgängig" and "Wiederholen" take their keys (Ctrl+Z, Ctrl+Y, …) also while the
// cursor is in a text field, unless the field has typing of its own to take back or do again:
// a field claims these keys for itself, and with nothing to undo they would do nothing.
class THistoryKeys : public QObject {
  Q_OBJECT

 public:
  THistoryKeys(QAction& undo, QAction& redo, QObject* parent = nullptr);

  void Watch(const QList<QLineEdit*>& fields);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction& undo_;
  QAction& redo_;
};
