/*
 * Carries the circuit between the document and an editable text, in both directions. Each Changed
 * or Restored of the document writes the text anew without force, so that a text being typed
 * survives it. The other way, Take parses the typed text, lets Confirmed hold it back when more
 * than half of the parts would go, and gives the document the parsed circuit as a single step.
 * Unreadable or declined text returns before Apply, so the document keeps its circuit.
 */
#include "app/window/panels/netlist_control.h"

#include <QApplication>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QStringList>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/focus_out_watcher.h"
#include "app/window/panels/netlist_panel.h"
#include "core/base/program_info.h"
#include "core/io/netlist_reader.h"
#include "core/io/netlist_writer.h"
#include "widgets/message_dialogs.h"

QString NodeNumbers(const std::vector<TNodeName>& names) {
  if (names.empty()) return {};
  QStringList pairs;
  for (const TNodeName& name : names) {
    pairs << QString::fromStdString(name.Name) + QStringLiteral(" = ") +
                 QString::number(name.Node);
  }
  return QString::fromUtf8(msg::kNodeNumbers) + pairs.join(QStringLiteral(", "));
}

namespace {

// The parts of `before` that `after` has no part of the same kind and number for.
int RemovedParts(const TCircuitState& before, const TCircuitState& after) {
  int removed = 0;
  for (int i = 1; i <= before.PartCount; ++i) {
    const TPart& part = before.Parts[i];
    bool kept = false;
    for (int j = 1; j <= after.PartCount && !kept; ++j) {
      // Kind and number together identify a part, so a new value or other nodes do not count as a
      // removal, but a new number does.
      kept = after.Parts[j].Typ == part.Typ && after.Parts[j].Nr == part.Nr;
    }
    if (!kept) ++removed;
  }
  return removed;
}

}  // namespace

TNetlistControl::TNetlistControl(TNetlistPanel& panel, QDockWidget& dock,
                                 TCircuitDocument& document,
                                 std::function<void(const TEditState& typed)> showEntries,
                                 QObject* parent)
    : QObject(parent),
      panel_(panel),
      dock_(dock),
      document_(document),
      showEntries_(std::move(showEntries)) {
  connect(&panel_, &TNetlistPanel::Apply, this, [this] { Take(true); });
  // Not for the panel's own buttons: "Verwerfen" gives the text up instead.
  watcher_ = new TFocusOutWatcher(panel_.Editor(), [this] {
    // No focus widget at all counts as outside the panel, so the text is taken then too.
    if (!panel_.isAncestorOf(QApplication::focusWidget())) Take(false);
  });
  // Closing the panel takes its text over; a text that cannot be read stays, marked.
  connect(&dock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!visible) Take(false);
  });
  connect(&document_, &TCircuitDocument::Changed, this, [this] { Show(false); });
  connect(&document_, &TCircuitDocument::Restored, this, [this] { Show(false); });
}

void TNetlistControl::Detach() {
  // Call this once, while the panel's text still exists: the text owns the watcher and deletes it
  // along with itself.
  delete watcher_;
  dock_.disconnect(this);
}

void TNetlistControl::ShowPanel() {
  dock_.show();
  dock_.raise();
}

void TNetlistControl::Show(bool force) {
  panel_.ShowText(QString::fromStdString(NetlistText(document_.Circuit())), force);
}

void TNetlistControl::ShowNote(const std::vector<TNodeName>& names) {
  panel_.ShowNote(NodeNumbers(names));
}

bool TNetlistControl::Take(bool showPanel) {
  // Nothing typed counts as success, so a caller may go on.
  if (!panel_.Edited()) return true;
  // The question's box takes the focus from the text, which would ask again.
  if (asking_) return false;
  const QString text = panel_.Text();
  const TNetlistRead read = ReadNetlist(text.toStdString(), document_.Circuit());
  if (!read.Errors.empty()) {
    panel_.ShowErrors(read.Errors);
    if (showPanel) ShowPanel();
    return false;
  }
  if (!Confirmed(text, read.Circuit, showPanel)) {
    if (showPanel) ShowPanel();
    return false;
  }
  // A copy from before the step: showEntries_ needs the old circuit and entries to tell what the
  // netlist changed.
  const TEditState typed = document_.Current();
  document_.Apply(
      QString::fromUtf8(msg::kStepNetlist),
      [&](TCircuitState& circuit) { circuit = read.Circuit; }, nullptr, [&] {
        showEntries_(typed);
        // Forced, because the typed text still counts as edited. It also clears the note, so the
        // node numbers have to follow it.
        Show(true);
        ShowNote(read.NodeNames);
      });
  return true;
}

bool TNetlistControl::Confirmed(const QString& text, const TCircuitState& circuit, bool asked) {
  const TCircuitState& before = document_.Circuit();
  const int removed = RemovedParts(before, circuit);
  // Exactly half still passes: 2 of 4 parts removed gives 4 <= 4, while 3 of 5 gives 6 > 5 and
  // goes on to the question.
  if (removed == 0 || 2 * removed <= before.PartCount) return true;
  // Leaving the text declined before asks no more; "Übernehmen" does.
  if (!asked && text == declined_) return false;
  asking_ = true;
  const bool yes = ConfirmDialog(
      QString::fromUtf8(::PrgName),
      QString::fromUtf8(msg::kNetlistRemovesParts).arg(removed).arg(before.PartCount));
  asking_ = false;
  declined_ = yes ? QString() : text;
  return yes;
}
