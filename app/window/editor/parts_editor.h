#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QPushButton;
class QTreeWidget;
class TCircuitDocument;
class TPartDialog;
class TVarValueDialog;
struct TCircuitState;
struct TPart;

// The circuit editor: the parts list and its commands "neu", "nächstes", "bearbeiten", "löschen"
// and "variabel" with their dialogs; each confirmed command is a step of the document.
class TPartsEditor : public QObject {
  Q_OBJECT

 public:
  // variable: the button "variabel", enabled for the selected part's type.
  TPartsEditor(QWidget& window, QTreeWidget& list, QPushButton& variable,
               TCircuitDocument& document, QObject* parent = nullptr);
  ~TPartsEditor() override;

  void Add();
  // "nächstes": a new part like the selected one that goes on along its chain (ChainedPart);
  // as "neu" while no row is selected.
  void AddNext();
  void Edit();
  void Delete();
  void MakeVariable();
  // The list rebuilt from the circuit; no row is selected.
  void ShowList();
  // The position of the selected row's part; 0 when no row is selected.
  int Selected() const;
  // Selects the row of the part at the position, as after editing it.
  void Select(int position);
  // "variabel" follows the selected row (not for an op-amp), or the list's focus leaving.
  void SelectionChanged();
  void ListLeft();

 signals:
  // Another row was selected, or the list rebuilt.
  void PartChosen();

 private:
  // The parts edited as the step `step`: the list shows them with the row of `selected` (a
  // position; 0 for none) selected.
  void EditParts(const QString& step, const TCircuitState& edited, int selected);
  // The part dialog on the part; on OK it is appended as a step.
  void AddPart(TPart part);

  QTreeWidget& list_;
  QPushButton& variable_;
  TCircuitDocument& document_;
  std::unique_ptr<TPartDialog> partDialog_;
  std::unique_ptr<TVarValueDialog> valuesDialog_;
  // A command's dialog or question is open: a command reached again meanwhile (a key typed twice
  // before the box took the keys) does nothing.
  bool asking_ = false;
};
