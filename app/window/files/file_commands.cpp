/*
 * Carries out the file commands by moving a circuit between the document, its files and the
 * window's callbacks. New, Load, OpenRecent and LoadSpice pass SaveQuestion before they touch
 * anything; Open and OpenStart ask nothing. Loading runs through Open, which turns to Import for a
 * netlist; both read into a local state and change the document only once that has succeeded.
 * Saving first takes over the typed entries and ends in Write for a circuit file or
 * SaveSpiceNetlist for a netlist. Outcomes travel as TLoadResult, where NotFound also stands for a
 * netlist that was refused or given up.
 */
#include "app/window/files/file_commands.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>
#include <filesystem>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/files/circuit_file_dialog.h"
#include "app/window/files/history_list.h"
#include "app/window/output/replace_question.h"
#include "app/window/panels/netlist_control.h"
#include "core/base/file_io.h"
#include "core/base/file_utils.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/io/circuit_file.h"
#include "core/io/load_report.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_messages.h"
#include "widgets/application.h"
#include "widgets/folders/shell_dir_dialog.h"
#include "widgets/message_dialogs.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A circuit file always ends in ".nwd": under another name (a netlist's .cir, .sp, .net above
// all) it would be taken for something else. A netlist is written by its own command.
std::string WithCircuitExtension(const std::string& name) {
  // The suffix is appended, not exchanged: "amp.cir" becomes "amp.cir.nwd", while "amp.NWD" stays
  // as it is.
  const std::string extension = std::filesystem::path(name).extension().string();
  return QString::fromStdString(extension).compare(QStringLiteral(".nwd"), Qt::CaseInsensitive) == 0
             ? name
             : name + ".nwd";
}

// The same file, also under another spelling of its path; false when either does not exist.
bool IsSameFile(const std::string& a, const std::string& b) {
  // With an error_code the call reports a missing file by answering false instead of throwing.
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

// The window, document, netlist control, data path and recent list are held by reference, so they
// must outlive this object. ChooseDataFolder writes through dataPath_, which is how the owner sees
// the new folder.
TFileCommands::TFileCommands(QWidget& window, TCircuitDocument& document,
                             TNetlistControl& netlist, std::string& dataPath,
                             THistoryList& recent, TWindow calls, QObject* parent)
    : QObject(parent),
      window_(window),
      document_(document),
      netlist_(netlist),
      dataPath_(dataPath),
      recent_(recent),
      calls_(std::move(calls)) {}

// Defined here because the header only forward-declares TShellDirDialog, and the unique_ptr needs
// the complete type to delete it.
TFileCommands::~TFileCommands() = default;

bool TFileCommands::SaveQuestion() {
  // A netlist typed but not taken over is an edit too; one that cannot be read stops the command.
  if (!netlist_.Take(true)) return false;
  if (!document_.IsModified()) return true;
  const TModalResult answer = ShowMessageDialog(
      ::PrgName, msg::kSaveQuestion, TMsgDlgType::mtConfirmation,
      TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbYes,
      DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm);
  // "Yes" counts only when the save went through: a cancelled file dialog or a write error stops
  // the asking command just as Cancel does.
  return answer == mrNo || (answer == mrYes && Save());
}

void TFileCommands::New() {
  if (!SaveQuestion()) return;
  calls_.newCircuit();
}

void TFileCommands::Load() {
  if (!SaveQuestion()) return;
  const std::string folder =
      document_.FileName().empty() ? dataPath_ : std::filesystem::path(document_.FileName()).parent_path().string();
  const std::string name =
      ChooseCircuitFile(&window_, QFileDialog::AcceptOpen, msg::kLoadTitle, folder, {},
                        {msg::kCircuitFilter, msg::kAllFilter});
  if (name.empty()) return;
  // Listed before loading, so the entry is there whatever Open answers.
  recent_.AddString(Text(name));
  LoadFile(name);
}

void TFileCommands::OpenRecent(const QString& fileName) {
  if (!SaveQuestion()) return;
  LoadFile(fileName.toStdString());
}

TLoadResult TFileCommands::Open(const std::string& name) {
  // Read into a local state, so that a failed load leaves the document as it was.
  TCircuitState circuit;
  TLoadReport report;
  const TLoadResult result = LoadCircuit(name, circuit, report);
  // A circuit file is known by its section Global, whatever its name.
  if (result == TLoadResult::NotCircuit && IsNetlistFile(name)) return Import(name);
  if (result != TLoadResult::Loaded) return result;
  document_.SetFileName(name);
  calls_.showLoaded(circuit);
  // The loaded circuit is its file's, also after a netlist imported into no file.
  document_.MarkSaved();
  fileUsed_ = true;
  // Unusable values do not undo the load: they are reported and the circuit is still calculated.
  if (!report.empty()) ErrorDialog(::PrgName, Text(LoadReportText(name, report)));
  calls_.calculate();
  return result;
}

bool TFileCommands::OpenStart(const std::string& name, bool named) {
  const TLoadResult result = Open(name);
  // A netlist that was refused has said why; a missing file is told when it was named.
  std::error_code error;
  // NotFound has two sources, a missing file and a netlist turned down in Import. Only the first
  // leaves no file on disk, so a refused netlist gives missing = false and gets no second box.
  const bool missing = result == TLoadResult::NotFound && !std::filesystem::exists(name, error);
  if (result != TLoadResult::NotFound || (missing && named)) ShowLoadFailure(result, name);
  return result == TLoadResult::Loaded;
}

void TFileCommands::LoadFile(const std::string& name) {
  // A file that no longer exists changes nothing and is not reported.
  const TLoadResult result = Open(name);
  // Loaded gets through here as well; ShowLoadFailure returns at once for it.
  if (result != TLoadResult::NotFound) ShowLoadFailure(result, name);
}

void TFileCommands::ShowLoadFailure(TLoadResult result, const std::string& name) {
  const char* message = nullptr;
  // Each case sets the message or returns. A new result without a case would carry a null message
  // into Format.
  switch (result) {
    case TLoadResult::Loaded: return;
    case TLoadResult::NotFound: message = msg::kFileNotFound; break;
    case TLoadResult::Unreadable: message = msg::kCannotRead; break;
    case TLoadResult::NotCircuit: message = msg::kNotCircuitFile; break;
  }
  ErrorDialog(::PrgName, Text(msg::WithFullStop(msg::Format(message, name))));
}

bool TFileCommands::Save() {
  // The entries come first, since Write saves what the document holds, not what is still being
  // typed.
  if (!calls_.readEntries()) return false;
  return document_.FileName().empty() ? SaveWithDialog() : Write(document_.FileName(), TSaveMode::Update);
}

bool TFileCommands::SaveAs() {
  // Typed entries are taken over as for "Speichern", so that none is lost unseen.
  return calls_.readEntries() && SaveWithDialog();
}

bool TFileCommands::SaveWithDialog() {
  // Only the bare name is proposed, without folder or extension; the dialog starts in the data
  // folder, wherever the circuit came from.
  const std::string proposed = RemoveExtension(std::filesystem::path(document_.FileName()).filename().string());
  const std::string chosen =
      ChooseCircuitFile(&window_, QFileDialog::AcceptSave, msg::kSaveTitle, dataPath_, proposed,
                        {msg::kAllFilter, msg::kCircuitFilter});
  if (chosen.empty()) return false;
  // Fixed before the checks below, so that they look at the file really written: for "amp.cir" the
  // question is about "amp.cir.nwd".
  const std::string name = WithCircuitExtension(chosen);
  // Another file is replaced only when the user agrees, and then holds this circuit alone.
  const bool own = !document_.FileName().empty() && IsSameFile(name, document_.FileName());
  if (!own && !MayReplaceFile(name)) return false;
  // The recent list, the document's name and the title follow only after a successful write; a
  // failed one leaves the circuit under its former name.
  if (!Write(name, own ? TSaveMode::Update : TSaveMode::Replace)) return false;
  recent_.AddString(Text(name));
  document_.SetFileName(name);
  calls_.showTitle();
  return true;
}

bool TFileCommands::Write(const std::string& name, TSaveMode mode) {
  try {
    // SaveCircuit reports failure by throwing, so the lines after it run only for a written file
    // and a failed save leaves the modified mark alone.
    SaveCircuit(name, document_.Circuit(), mode);
    document_.MarkSaved();
    fileUsed_ = true;
    return true;
  } catch (const EWriteError& e) {
    ShowErrorMessage(e.what());
    return false;
  }
}

void TFileCommands::ChooseDataFolder() {
  if (!dirDialog_) dirDialog_ = std::make_unique<TShellDirDialog>(&window_);
  // The dialog works on a copy; dataPath_ changes only when it is confirmed.
  QString dir = Text(dataPath_);
  dirDialog_->SetKeptFolder(dir);
  if (dirDialog_->Execute(QString::fromUtf8(msg::kDataFolderTitle), false, true, {}, dir)) {
    dataPath_ = dir.toStdString();
  }
}

// An export only: the document keeps its name and its modified mark, so SaveQuestion still asks
// about unsaved changes afterwards.
void TFileCommands::SaveSpice() {
  if (!calls_.readEntries()) return;
  const std::string proposed = RemoveExtension(std::filesystem::path(document_.FileName()).filename().string());
  const std::string name =
      ChooseCircuitFile(&window_, QFileDialog::AcceptSave, msg::kSpiceSaveTitle, dataPath_, proposed,
                        {msg::kSpiceFilter, msg::kAllFilter}, "cir");
  if (name.empty() || !MayReplaceFile(name)) return;
  try {
    SaveSpiceNetlist(name, document_.Circuit());
  } catch (const EWriteError& e) {
    ShowErrorMessage(e.what());
  }
}

void TFileCommands::LoadSpice() {
  if (!SaveQuestion()) return;
  const std::string name =
      ChooseCircuitFile(&window_, QFileDialog::AcceptOpen, msg::kSpiceLoadTitle, dataPath_, {},
                        {msg::kSpiceFilter, msg::kAllFilter}, "cir");
  if (name.empty()) return;
  // Only an unreadable file gets a box here. Accept has already shown the reason for a refusal,
  // and a cancelled question about the outputs needs none.
  if (Import(name) == TLoadResult::Unreadable) ShowLoadFailure(TLoadResult::Unreadable, name);
}

TLoadResult TFileCommands::Import(const std::string& name) {
  TNetlistRead read;
  const TLoadResult result = ReadNetlistFile(name, NewCircuitState(), read);
  if (result != TLoadResult::Loaded) return result;
  // Must stay ahead of the document changes below, because the user can still cancel in Accept.
  if (!Accept(name, read)) return TLoadResult::NotFound;
  // Without a name the next Save asks for one, instead of writing over the circuit file that was
  // open before.
  document_.SetFileName({});
  calls_.showLoaded(read.Circuit);
  // The circuit is in no circuit file yet: closing asks to save it.
  document_.MarkUnsaved();
  if (!read.NodeNames.empty()) {
    netlist_.ShowNote(read.NodeNames);
    netlist_.ShowPanel();
  }
  calls_.calculate();
  return result;
}

// Errors and a missing input refuse the netlist; missing outputs alone can be supplied by the
// user, so they are checked last.
bool TFileCommands::Accept(const std::string& name, TNetlistRead& read) {
  if (!read.Errors.empty()) {
    QStringList lines{Text(msg::Format(msg::kNetlistRefused, name))};
    for (const std::string& line : NetlistErrorLines(read.Errors)) lines << Text(line);
    ErrorDialog(::PrgName, lines.join(QLatin1Char('\n')));
    return false;
  }
  if (!read.InputGiven) {
    ErrorDialog(::PrgName, QString::fromUtf8(msg::kNetNoInput));
    return false;
  }
  return read.OutputsGiven || AskOutputs(read);
}

bool TFileCommands::AskOutputs(TNetlistRead& read) {
  // One dialog serves all rounds, so a refused text is still there to be corrected.
  QInputDialog input(&window_);
  input.setWindowTitle(QString::fromUtf8(::PrgName));
  const QString numbers = NodeNumbers(read.NodeNames);
  input.setLabelText(QString::fromUtf8(msg::kAskOutputs) +
                     (numbers.isEmpty() ? QString() : QStringLiteral("\n") + numbers));
  while (input.exec() == QDialog::Accepted) {
    TCircuitState outputs;  // only for its output parser
    // ParseOutputNodes answers true for a text it refuses. A text that yields no node is refused
    // too, and the question comes again until it is answered or cancelled.
    if (!outputs.ParseOutputNodes(input.textValue().toStdString()) && outputs.ONodeCount > 0) {
      read.Circuit.ONodeCount = outputs.ONodeCount;
      read.Circuit.OutNodes = outputs.OutNodes;
      return true;
    }
    ErrorDialog(QString::fromUtf8(msg::kValueError));
  }
  return false;
}
