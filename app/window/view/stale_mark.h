#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/window/document/edit_state.h"

class QAction;
class QLabel;
class QLineEdit;
class TCircuitDocument;
class TShownResults;
struct TCircuitModel;

// The stale mark and the automatic calculation: after an edit the curves stay as calculated and
// the status bar says so, or, with "Automatisch berechnen", the circuit is calculated again as
// soon as the edit is complete and the circuit valid. It follows the document's steps and the
// results shown.
class TStaleMark : public QObject {
  Q_OBJECT

 public:
  // What it asks of the window.
  struct TWindow {
    std::function<bool()> readEntries;  // the entries taken over into the circuit, checked
    std::function<void(std::shared_ptr<const TCircuitModel>)> setCalculated;
    std::function<bool()> tentative;  // a tuned value is shown, not the circuit's own
  };

  TStaleMark(TCircuitDocument& document, TShownResults& results, QLabel& label,
             QAction& autoCalculation, TWindow window, QObject* parent = nullptr);

  // Typed fields, whose edit is complete when they are left or Enter is pressed.
  void WatchFields(const QList<QLineEdit*>& fields);
  // "Schaltung geändert – …" while the curves show another circuit than the entries; or the
  // mistake that keeps the automatic calculation from running.
  void Show(const QString& mistake = QString());
  // An edit is complete: calculated automatically, or marked.
  void EditCompleted();

 private:
  // Whether the curves are missing or show another circuit than the entries.
  bool ShowsOtherCircuit() const;
  void CalculateQuietly();

  TCircuitDocument& document_;
  TShownResults& results_;
  QLabel& label_;
  QAction& automatic_;
  TWindow window_;
  TEditState calculated_;  // what the curves were calculated from
};
