// The circuit editor of the main window: the parts list with its commands and the two dialogs.
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include "app/window/editor/parts_editor.h"
#include "app/window/focus_out_watcher.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

void TMainForm::SetupEditor() {
  QTreeWidget* list = ui_->lvParts;
  Editor_ = new TPartsEditor(*this, *list, *ui_->btnVar, *document_, this);
  connect(ui_->btnNew, &QPushButton::clicked, this, &TMainForm::btnNewClick);
  connect(ui_->btnEdit, &QPushButton::clicked, this, &TMainForm::btnEditClick);
  connect(ui_->btnDel, &QPushButton::clicked, this, &TMainForm::btnDelClick);
  connect(ui_->btnVar, &QPushButton::clicked, this, &TMainForm::btnVarClick);
  // A row is edited by a double click and deleted by the Delete key, as in other list views.
  connect(list, &QTreeWidget::itemDoubleClicked, this, &TMainForm::btnEditClick);
  new QShortcut(QKeySequence::Delete, list, this, &TMainForm::btnDelClick, Qt::WidgetShortcut);
  // Keys select rows as well as clicks do.
  connect(list, &QTreeWidget::itemSelectionChanged, this, &TMainForm::lvPartsClick);
  new TFocusOutWatcher(list, [this] { lvPartsExit(); });
}

void TMainForm::btnNewClick() { Editor_->Add(); }

void TMainForm::btnEditClick() { Editor_->Edit(); }

void TMainForm::btnDelClick() { Editor_->Delete(); }

void TMainForm::btnVarClick() { Editor_->MakeVariable(); }

void TMainForm::lvPartsClick() { Editor_->SelectionChanged(); }

void TMainForm::lvPartsExit() { Editor_->ListLeft(); }

void TMainForm::ShowPartList() { Editor_->ShowList(); }
