#pragma once

#include <QObject>
#include <functional>

class QDockWidget;
class QTreeWidget;
class TCircuitDocument;
class TShownResults;
class TTuningBar;
struct TPart;

// Live tuning: the bar follows the part selected in the parts list; each tuned value is computed
// at once (a copy of the circuit with the value, the circuit keeps its own) and shown in the
// list as tentative; "Übernehmen" writes it as a step of the document.
class TTuning : public QObject {
  Q_OBJECT

 public:
  // showParts: the parts list rebuilt with the row of the part at a position selected.
  TTuning(TTuningBar& bar, QDockWidget& dock, TCircuitDocument& document, TShownResults& results,
          QTreeWidget& list, std::function<void(int)> showParts, QObject* parent = nullptr);

  // Whether a tuned value is shown rather than the circuit's own.
  bool Tentative() const;
  // The bar takes the selected part (or keeps its own while no row is selected).
  void Follow();
  // The tuned value is given up: the bar and the list show the part's own.
  void Drop();

 signals:
  // A tuned value was given up; the picture may still show it.
  void Dropped();

 private:
  void ShowRow();
  void Calculate(int position, const TPart& part);
  void Apply(int position, const TPart& part);

  TTuningBar& bar_;
  TCircuitDocument& document_;
  TShownResults& results_;
  QTreeWidget& list_;
  std::function<void(int)> showParts_;
};
