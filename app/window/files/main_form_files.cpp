// The file commands of the main window, in its menu "Schaltung" and tool bar: new circuit, load,
// save, save as, the recent-file list, the data folder and the SPICE netlist files.
#include <QCloseEvent>

#include "app/window/files/file_commands.h"
#include "app/window/files/history_list.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

// Needs Ininame_ and DataPath_ from ReadSettings and the Netlist_ made by SetupNetlist, so the
// constructor calls it after both. It makes the recent-file list first, because TFileCommands
// takes a reference to it, and Files_ last; the slots connected in between use Files_ only when a
// command is chosen.
void TMainForm::SetupFileCommands() {
  FileList_ = std::make_unique<THistoryList>();
  // Read before the menu is set, so that the menu is filled once from the complete list.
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
  connect(ui_->ItemSpiceSave, &QAction::triggered, this, &TMainForm::ItemSpiceSaveClick);
  connect(ui_->ItemSpiceLoad, &QAction::triggered, this, &TMainForm::ItemSpiceLoadClick);
  // The callbacks are the window's side of the file commands: read the fields, start a new
  // circuit, show a loaded one, calculate it and renew the title. The parent, this window, deletes
  // the object.
  Files_ = new TFileCommands(*this, *document_, *Netlist_, DataPath_, *FileList_,
                             {[this] { return ReadEntries(); },
                              [this] {
                                NewCircuit();
                                ui_->edDescription->setFocus();
                              },
                              [this](const TCircuitState& circuit) {
                                ResetCircuit(circuit);
                                ui_->btnVar->setEnabled(false);  // no row is selected
                              },
                              [this] { CalculateLoaded(); }, [this] { ShowTitle(); }},
                             this);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Ctrl+Q and the exit button call close() and so come through here too. A false answer keeps the
  // window open, with the circuit as it is.
  if (Files_->SaveQuestion()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TMainForm::ItemNewClick() { Files_->New(); }

void TMainForm::ItemLoadClick() { Files_->Load(); }

// The menu item and the button drop the result; it serves direct callers.
bool TMainForm::ItemSaveClick() { return Files_->Save(); }

bool TMainForm::ItemSaveAsClick() { return Files_->SaveAs(); }

void TMainForm::FileListClick(const QString& fileName) { Files_->OpenRecent(fileName); }

void TMainForm::ItemDirClick() { Files_->ChooseDataFolder(); }

void TMainForm::ItemSpiceSaveClick() { Files_->SaveSpice(); }

void TMainForm::ItemSpiceLoadClick() { Files_->LoadSpice(); }
