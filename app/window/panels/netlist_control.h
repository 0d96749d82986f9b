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
  // cannot be read. False for such a text.
  bool Take(bool showPanel);
  // Ends the handlers that take the text over, while the window goes.
  void Detach();

 private:
  TNetlistPanel& panel_;
  QDockWidget& dock_;
  TCircuitDocument& document_;
  std::function<void(const TEditState&)> showEntries_;
  TFocusOutWatcher* watcher_;  // a child of the panel's text
};
