#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "app/window/document/edit_state.h"

class QDockWidget;
class TCircuitDocument;
class TFocusOutWatcher;
class TNetlistPanel;
struct TCircuitState;
struct TNodeName;

// "Knotennummern: in = 1, out = 2"; empty when every node has a number for its name.
QString NodeNumbers(const std::vector<TNodeName>& names);

// The circuit as text on the netlist panel: the panel follows every step of the document, and a
// text the user edited becomes the circuit as one step ("Übernehmen", leaving the text, closing
// the panel); a text that cannot be read changes nothing and marks its lines.
class TNetlistControl : public QObject {
  Q_OBJECT

 public:
  // showEntries: the changed circuit into the window's controls, keeping the entries `typed`
  // before where the text did not change them.
  TNetlistControl(TNetlistPanel& panel, QDockWidget& dock, TCircuitDocument& document,
                  std::function<void(const TEditState& typed)> showEntries,
                  QObject* parent = nullptr);

  // The circuit's text; force: also over a text the user edited.
  void Show(bool force);
  void ShowPanel();
  // The numbers the node names got, under the text.
  void ShowNote(const std::vector<TNodeName>& names);
  // The text, when edited, taken over as a step; showPanel: the panel is shown for a text that
  // cannot be read. False for such a text. A text that removes every part, or more than half of
  // them, is taken only when the user agrees; declined, it stays in the panel untaken, and
  // leaving it (showPanel false) asks no more until it changes.
  bool Take(bool showPanel);
  // Ends the handlers that take the text over, while the window goes.
  void Detach();

 private:
  TNetlistPanel& panel_;
  QDockWidget& dock_;
  TCircuitDocument& document_;
  // Whether the text may become the circuit; asked: the user asked for it to be taken.
  bool Confirmed(const QString& text, const TCircuitState& circuit, bool asked);

  std::function<void(const TEditState&)> showEntries_;
  TFocusOutWatcher* watcher_;  // a child of the panel's text
  bool asking_ = false;
  QString declined_;  // the text the user would not take
};
