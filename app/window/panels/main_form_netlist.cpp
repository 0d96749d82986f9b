// The circuit as text in the main window: the netlist panel, and SPICE netlist files written and
// loaded.
#include <QDockWidget>
#include <QInputDialog>
#include <filesystem>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/files/circuit_file_dialog.h"
#include "app/window/main_form.h"
#include "app/window/output/replace_question.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/netlist_control.h"
#include "app/window/panels/netlist_panel.h"
#include "core/base/file_io.h"
#include "core/base/file_utils.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_messages.h"
#include "core/io/netlist_writer.h"
#include "ui_main_form.h"
#include "widgets/application.h"
#include "widgets/message_dialogs.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TMainForm::SetupNetlist() {
  // A panel of its own, hidden until asked for, so that the window keeps its layout.
  auto* panel = new TNetlistPanel;
  NetlistDock_ = AddPanel(QString::fromUtf8(msg::kNetlistCaption), "dkNetlist", panel,
                          Qt::RightDockWidgetArea);
  QAction* toggle = NetlistDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ItemNetlist"));
  toggle->setText(QString::fromUtf8(msg::kNetlistItem));
  ui_->MenuEdit->addSeparator();
  ui_->MenuEdit->addAction(toggle);
  Netlist_ = new TNetlistControl(*panel, *NetlistDock_, *document_,
                                 [this](const TEditState& typed) {
                                   ShowEntries();
                                   KeepTypedEntries(typed);
                                 },
                                 this);
  connect(ui_->ItemSpiceSave, &QAction::triggered, this, &TMainForm::ItemSpiceSaveClick);
  connect(ui_->ItemSpiceLoad, &QAction::triggered, this, &TMainForm::ItemSpiceLoadClick);
}

bool TMainForm::TakeNetlist(bool showPanel) { return Netlist_->Take(showPanel); }

void TMainForm::KeepTypedEntries(const TEditState& typed) {
  const TCircuitState& before = typed.circuit;
  TScaleEntries scales = typed.scales;
  if (Circuit().ScFreq != before.ScFreq) {
    // "von" and "bis" of the frequency come first.
    const TScaleEntries shown = Settings()->ScaleEntries();
    scales.linearFrequency = shown.linearFrequency;
    scales.ranges[0] = shown.ranges[0];
    scales.ranges[1] = shown.ranges[1];
  }
  Settings()->ShowScaleEntries(scales);
  if (Circuit().InNode == before.InNode && Circuit().ONodeCount == before.ONodeCount &&
      Circuit().OutNodes == before.OutNodes) {
    ui_->edInput->setText(typed.nodes.value(0));
    ui_->edOutputs->setText(typed.nodes.value(1));
  }
}

void TMainForm::ItemSpiceSaveClick() {
  if (!ReadEntries()) return;
  const std::string proposed = RemoveExtension(std::filesystem::path(SchName()).filename().string());
  const std::string name =
      ChooseCircuitFile(this, QFileDialog::AcceptSave, msg::kSpiceSaveTitle, DataPath_, proposed,
                        {msg::kSpiceFilter, msg::kAllFilter}, "cir");
  if (name.empty() || !MayReplaceFile(name)) return;
  try {
    SaveSpiceNetlist(name, Circuit());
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
  if (ImportNetlist(name) == TLoadResult::Unreadable) {
    ErrorDialog(::PrgName, Text(msg::WithFullStop(msg::Format(msg::kCannotRead, name))));
  }
}

TLoadResult TMainForm::ImportNetlist(const std::string& name) {
  TNetlistRead read;
  const TLoadResult result = ReadNetlistFile(name, NewCircuitState(), read);
  if (result != TLoadResult::Loaded) return result;
  if (!AcceptNetlist(name, read)) return TLoadResult::NotFound;
  document_->SetFileName({});
  ResetCircuit(read.Circuit);
  ui_->btnVar->setEnabled(false);  // no row is selected after loading
  // The circuit is in no circuit file yet: closing asks to save it.
  document_->MarkUnsaved();
  if (!read.NodeNames.empty()) {
    Netlist_->ShowNote(read.NodeNames);
    Netlist_->ShowPanel();
  }
  CalculateLoaded();
  return result;
}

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
  while (input.exec() == QDialog::Accepted) {
    TCircuitState outputs;  // only for its output parser
    if (!outputs.ParseOutputNodes(input.textValue().toStdString()) && outputs.ONodeCount > 0) {
      read.Circuit.ONodeCount = outputs.ONodeCount;
      read.Circuit.OutNodes = outputs.OutNodes;
      return true;
    }
    ErrorDialog(QString::fromUtf8(msg::kValueError));
  }
  return false;
}
