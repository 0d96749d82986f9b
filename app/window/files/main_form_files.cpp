// The file commands of the main window: new circuit, load, save, save as, the recent-file list,
// the save question that protects unsaved changes, and the data folder.
#include <QCloseEvent>
#include <QFileDialog>
#include <filesystem>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/files/circuit_file_dialog.h"
#include "app/window/files/history_list.h"
#include "app/window/main_form.h"
#include "app/window/output/replace_question.h"
#include "core/base/file_io.h"
#include "core/base/file_utils.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/io/circuit_file.h"
#include "core/io/netlist_file.h"
#include "ui_main_form.h"
#include "widgets/application.h"
#include "widgets/message_dialogs.h"
#include "widgets/shell_dir_dialog.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The same file, also under another spelling of its path; false when either does not exist.
bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

void TMainForm::SetupFileCommands() {
  FileList_ = std::make_unique<THistoryList>();
  FileList_->LoadFromIni(Ininame_, kFilesSection);
  FileList_->SetMenu(ui_->Dateiliste);
  FileList_->OnAutoItemClick = [this](QMenu*, const QString& name) { FileListClick(name); };
  // The usual keys come second: the menu shows the first.
  ui_->ItemNew->setShortcuts({QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_N)});
  ui_->ItemLoad->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_O)});
  ui_->ItemSaveAs->setShortcuts({QKeySequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  connect(ui_->ItemNew, &QAction::triggered, this, &TMainForm::ItemNewClick);
  connect(ui_->btnNewCirc, &QToolButton::clicked, this, &TMainForm::ItemNewClick);
  connect(ui_->ItemLoad, &QAction::triggered, this, &TMainForm::ItemLoadClick);
  connect(ui_->btnLoadCirc, &QToolButton::clicked, this, &TMainForm::ItemLoadClick);
  connect(ui_->ItemSave, &QAction::triggered, this, &TMainForm::ItemSaveClick);
  connect(ui_->btnSaveCirc, &QToolButton::clicked, this, &TMainForm::ItemSaveClick);
  connect(ui_->ItemSaveAs, &QAction::triggered, this, &TMainForm::ItemSaveAsClick);
  connect(ui_->ItemDir, &QAction::triggered, this, &TMainForm::ItemDirClick);
}

bool TMainForm::SaveQuestion() {
  // A netlist typed but not taken over is an edit too; one that cannot be read stops the command.
  if (!TakeNetlist(true)) return false;
  if (!IsCircuitModified()) return true;
  const TModalResult answer = ShowMessageDialog(
      ::PrgName, msg::kSaveQuestion, TMsgDlgType::mtConfirmation,
      TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo | TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbYes,
      DefaultDialogPosition, 0, TDefaultMonitor::dmActiveForm);
  return answer == mrNo || (answer == mrYes && ItemSaveClick());
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (SaveQuestion()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TMainForm::ItemNewClick() {
  if (!SaveQuestion()) return;
  NewCircuit();
  ui_->edDescription->setFocus();
}

void TMainForm::ItemLoadClick() {
  if (!SaveQuestion()) return;
  const std::string folder =
      SchName().empty() ? DataPath_ : std::filesystem::path(SchName()).parent_path().string();
  const std::string name =
      ChooseCircuitFile(this, QFileDialog::AcceptOpen, msg::kLoadTitle, folder, {},
                        {msg::kCircuitFilter, msg::kAllFilter});
  if (name.empty()) return;
  FileList_->AddString(Text(name));
  LoadCircuitFile(name);
}

void TMainForm::FileListClick(const QString& fileName) {
  if (!SaveQuestion()) return;
  LoadCircuitFile(fileName.toStdString());
}

TLoadResult TMainForm::OpenCircuit(const std::string& name) {
  if (IsNetlistFile(name)) return ImportNetlist(name);
  TCircuitState circuit;
  const TLoadResult result = LoadCircuit(name, circuit);
  if (result != TLoadResult::Loaded) return result;
  document_->SetFileName(name);
  ResetCircuit(circuit);
  ui_->btnVar->setEnabled(false);  // no row is selected after loading
  CalculateLoaded();
  return result;
}

void TMainForm::LoadCircuitFile(const std::string& name) {
  // A file that no longer exists changes nothing and is not reported.
  if (OpenCircuit(name) == TLoadResult::Unreadable) {
    ErrorDialog(::PrgName, Text(msg::WithFullStop(msg::Format(msg::kCannotRead, name))));
  }
}

bool TMainForm::ItemSaveClick() {
  if (!ReadEntries()) return false;
  return SchName().empty() ? SaveWithDialog() : WriteCircuitFile(SchName(), TSaveMode::Update);
}

bool TMainForm::ItemSaveAsClick() {
  // Typed entries are taken over as for "Speichern", so that none is lost unseen.
  return ReadEntries() && SaveWithDialog();
}

bool TMainForm::SaveWithDialog() {
  const std::string proposed = RemoveExtension(std::filesystem::path(SchName()).filename().string());
  const std::string name =
      ChooseCircuitFile(this, QFileDialog::AcceptSave, msg::kSaveTitle, DataPath_, proposed,
                        {msg::kAllFilter, msg::kCircuitFilter});
  if (name.empty()) return false;
  // Another file is replaced only when the user agrees, and then holds this circuit alone.
  const bool own = !SchName().empty() && IsSameFile(name, SchName());
  if (!own && !MayReplaceFile(name)) return false;
  if (!WriteCircuitFile(name, own ? TSaveMode::Update : TSaveMode::Replace)) return false;
  FileList_->AddString(Text(name));
  document_->SetFileName(name);
  ShowTitle();
  return true;
}

bool TMainForm::WriteCircuitFile(const std::string& name, TSaveMode mode) {
  try {
    SaveCircuit(name, Circuit(), mode);
    ClearModified();
    return true;
  } catch (const EWriteError& e) {
    ShowErrorMessage(e.what());
    return false;
  }
}

void TMainForm::ItemDirClick() {
  if (!DirDialog_) DirDialog_ = std::make_unique<TShellDirDialog>(this);
  QString dir = Text(DataPath_);
  if (DirDialog_->Execute(QString::fromUtf8(msg::kDataFolderTitle), false, true, {}, dir)) {
    DataPath_ = dir.toStdString();
  }
}
