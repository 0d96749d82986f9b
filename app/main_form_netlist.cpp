// The circuit as text in the main window: the netlist page, and SPICE netlist files written and
// loaded.
#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/circuit_file_dialog.h"
#include "app/display_settings.h"
#include "app/focus_out_watcher.h"
#include "app/main_form.h"
#include "app/netlist_page.h"
#include "app/replace_question.h"
#include "app/window_messages.h"
#include "core/file_io.h"
#include "core/file_utils.h"
#include "core/messages.h"
#include "core/netlist_file.h"
#include "core/netlist_messages.h"
#include "core/netlist_writer.h"
#include "core/program_info.h"
#include "ui_main_form.h"
#include "widgets/application.h"
#include "widgets/message_dialogs.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// "Knotennummern: in = 1, out = 2"; empty when every node has a number for its name.
QString NodeNumbers(const std::vector<TNodeName>& names) {
  if (names.empty()) return {};
  QStringList pairs;
  for (const TNodeName& name : names) {
    pairs << Text(name.Name) + QStringLiteral(" = ") + QString::number(name.Node);
  }
  return QString::fromUtf8(msg::kNodeNumbers) + pairs.join(QStringLiteral(", "));
}

}  // namespace

void TMainForm::SetupNetlist() {
  netlist_ = new TNetlistPage(Settings());
  Settings()->addTab(netlist_, QString::fromUtf8(msg::kNetlistPage));
  // Every page's tab in sight: the panel takes the width they need.
  Settings()->setUsesScrollButtons(false);
  Settings()->updateGeometry();  // for the width the panel is fitted to
  connect(netlist_, &TNetlistPage::Apply, this, [this] { TakeNetlist(true); });
  // Not for the page's own buttons: "Verwerfen" gives the text up instead.
  new TFocusOutWatcher(netlist_->Editor(), [this] {
    // When no widget of the program has the focus, isAncestorOf gets null and returns false, so
    // the text is taken then too.
    if (!netlist_->isAncestorOf(QApplication::focusWidget())) TakeNetlist(false);
  });
  connect(Settings(), &QTabWidget::currentChanged, this, &TMainForm::NetlistPageChange);
  connect(ui_->ItemSpiceSave, &QAction::triggered, this, &TMainForm::ItemSpiceSaveClick);
  connect(ui_->ItemSpiceLoad, &QAction::triggered, this, &TMainForm::ItemSpiceLoadClick);
}

// Without force, a text that was edited but not yet taken stays in the editor.
void TMainForm::ShowNetlist(bool force) {
  netlist_->ShowText(Text(NetlistText(*model_)), force);
}

void TMainForm::NetlistPageChange() {
  // The exchange comes first in the condition, so netlistShown_ is updated at every page change.
  // Only the step from true to false, leaving the netlist page, takes the text; moving between two
  // other pages does nothing.
  const bool shown = Settings()->currentWidget() == netlist_;
  // A text that cannot be read stays, marked, to come back to.
  if (std::exchange(netlistShown_, shown) && !shown) TakeNetlist(false);
}

// Makes the edited text the circuit. With errors it returns false before the model is assigned.
// showPage brings the page forward to show them; the focus and page-change handlers pass false, so
// the user isn't pulled back to it.
bool TMainForm::TakeNetlist(bool showPage) {
  if (!netlist_->Edited()) return true;
  const TNetlistRead read = ReadNetlist(netlist_->Text().toStdString(), *model_);
  if (!read.Errors.empty()) {
    netlist_->ShowErrors(read.Errors);
    if (showPage) Settings()->setCurrentWidget(netlist_);
    return false;
  }
  // Taken before the model changes: KeepTypedEntries compares against this state to see what the
  // netlist altered.
  const TEditState typed = EditState();
  // Assigns the TCircuitState part alone; what TCircuitModel adds to it is not overwritten.
  static_cast<TCircuitState&>(*model_) = read.Circuit;
  ShowEntries();
  KeepTypedEntries(typed);
  // Forced, because the page still counts as edited. The text is written anew from the model and
  // becomes the one that later edits are compared with.
  ShowNetlist(true);
  // After ShowNetlist, which clears the note.
  netlist_->ShowNote(NodeNumbers(read.NodeNames));
  RecordStep(QString::fromUtf8(msg::kStepNetlist));
  return true;
}

// ShowEntries has refilled the fields from the model; this puts the earlier entries back, except
// where the netlist changed the value behind them.
void TMainForm::KeepTypedEntries(const TEditState& typed) {
  const TCircuitState& before = typed.circuit;
  TScaleEntries scales = typed.scales;
  // A changed ScFreq keeps the frequency entries just shown, the linear switch and ranges 0 and 1;
  // the other scale entries still come from the earlier state.
  if (model_->ScFreq != before.ScFreq) {
    // "von" and "bis" of the frequency come first.
    const TScaleEntries shown = Settings()->ScaleEntries();
    scales.linearFrequency = shown.linearFrequency;
    scales.ranges[0] = shown.ranges[0];
    scales.ranges[1] = shown.ranges[1];
  }
  Settings()->ShowScaleEntries(scales);
  // Both node fields go back together or not at all: a new input node alone also leaves the
  // outputs as the model gives them.
  if (model_->InNode == before.InNode && model_->ONodeCount == before.ONodeCount &&
      model_->OutNodes == before.OutNodes) {
    ui_->edInput->setText(typed.nodes.value(0));
    ui_->edOutputs->setText(typed.nodes.value(1));
  }
}

void TMainForm::ItemSpiceSaveClick() {
  // The file is written from the model, so the entries must be read into it before a file name is
  // asked for.
  if (!ReadEntries()) return;
  // A circuit file "filters/low.nwd" proposes "low".
  const std::string proposed = RemoveExtension(std::filesystem::path(SchName_).filename().string());
  const std::string name =
      ChooseCircuitFile(this, QFileDialog::AcceptSave, msg::kSpiceSaveTitle, DataPath_, proposed,
                        {msg::kSpiceFilter, msg::kAllFilter}, "cir");
  if (name.empty() || !MayReplaceFile(name)) return;
  try {
    SaveSpiceNetlist(name, *model_);
  } catch (const EWriteError& e) {
    ShowErrorMessage(e.what());
  }
}

void TMainForm::ItemSpiceLoadClick() {
  if (!SaveQuestion()) return;
  const std::string name =
      ChooseCircuitFile(this, QFileDialog::AcceptOpen, msg::kSpiceLoadTitle, DataPath_, {},
                        {msg::kSpiceFilter, msg::kAllFilter}, "cir");
  if (name.empty()) return;
  // A refused netlist or a cancelled question for outputs comes back as NotFound and gets no
  // second message here, as AcceptNetlist has already talked to the user.
  if (ImportNetlist(name) == TLoadResult::Unreadable) {
    ErrorDialog(::PrgName, Text(msg::WithFullStop(msg::Format(msg::kCannotRead, name))));
  }
}

// Reads into a separate result, starting from a new circuit's state, and touches the form and its
// model only after acceptance. A refused or cancelled import leaves the open circuit as it was.
TLoadResult TMainForm::ImportNetlist(const std::string& name) {
  TNetlistRead read;
  const TLoadResult result = ReadNetlistFile(name, NewCircuitState(), read);
  if (result != TLoadResult::Loaded) return result;
  if (!AcceptNetlist(name, read)) return TLoadResult::NotFound;
  SchName_.clear();
  // Reset first, then the netlist's state over it; the other way round the reset would wipe out
  // what was just read.
  model_->ResetToNewCircuit();
  static_cast<TCircuitState&>(*model_) = read.Circuit;
  ShowCircuit();
  ui_->btnVar->setEnabled(false);  // no row is selected after loading
  ResetHistory();
  // The circuit is in no circuit file yet: closing asks to save it.
  history_->resetClean();
  if (!read.NodeNames.empty()) {
    netlist_->ShowNote(NodeNumbers(read.NodeNames));
    Settings()->setCurrentWidget(netlist_);
  }
  CalculateLoaded();
  return result;
}

// Errors or a missing input refuse the netlist, while missing outputs can still be asked for;
// AskOutputs writes them into read, which is why it isn't const.
bool TMainForm::AcceptNetlist(const std::string& name, TNetlistRead& read) {
  if (!read.Errors.empty()) {
    QStringList lines{Text(msg::Format(msg::kNetlistRefused, name))};
    for (const TNetlistError& error : read.Errors) lines << Text(error.Text);
    ErrorDialog(::PrgName, lines.join(QLatin1Char('\n')));
    return false;
  }
  if (!read.InputGiven) {
    ErrorDialog(::PrgName, QString::fromUtf8(msg::kNetNoInput));
    return false;
  }
  return read.OutputsGiven || AskOutputs(read);
}

bool TMainForm::AskOutputs(TNetlistRead& read) {
  QInputDialog input(this);
  input.setWindowTitle(QString::fromUtf8(::PrgName));
  const QString numbers = NodeNumbers(read.NodeNames);
  input.setLabelText(QString::fromUtf8(msg::kAskOutputs) +
                     (numbers.isEmpty() ? QString() : QStringLiteral("\n") + numbers));
  // Repeats until the text gives at least one output or the user cancels. A true result of
  // ParseOutputNodes counts as a failure, and so does a count of 0. The dialog object is reused,
  // so the rejected text is still there to correct.
  while (input.exec() == QDialog::Accepted) {
    // New for each attempt, so that nodes from a rejected text can't carry over.
    const auto outputs = std::make_unique<TCircuitModel>();  // only for its output parser
    if (!outputs->ParseOutputNodes(input.textValue().toStdString()) && outputs->ONodeCount > 0) {
      read.Circuit.ONodeCount = outputs->ONodeCount;
      read.Circuit.OutNodes = outputs->OutNodes;
      return true;
    }
    ErrorDialog(QString::fromUtf8(msg::kValueError));
  }
  return false;
}
