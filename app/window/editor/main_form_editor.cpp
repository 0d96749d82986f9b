// The circuit editor of the main window: the parts list with its commands and the two dialogs.
#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include "app/window/editor/parts_editor.h"
#include "app/window/focus_out_watcher.h"
#include "app/window/main_form.h"
#include "ui_main_form.h"

void TMainForm::SetupEditor() {
  QTreeWidget* list = ui_->lvParts;
  Editor_ = new TPartsEditor(*this, *list, *ui_->btnVar, *document_, this);
  connect(ui_->btnNew, &QPushButton::clicked, this, &TMainForm::btnNewClick);
  connect(ui_->btnNext, &QPushButton::clicked, this, &TMainForm::btnNextClick);
  connect(ui_->btnEdit, &QPushButton::clicked, this, &TMainForm::btnEditClick);
  connect(ui_->btnDel, &QPushButton::clicked, this, &TMainForm::btnDelClick);
  connect(ui_->btnVar, &QPushButton::clicked, this, &TMainForm::btnVarClick);
  // A row is edited by a double click, as in other list views.
  connect(list, &QTreeWidget::itemDoubleClicked, this, &TMainForm::btnEditClick);
  // The commands also on the list's context menu; there the Delete key deletes a row, as in
  // other list views, and the Insert key adds the next part.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  const struct {
    const char* name;
    const char* text;
    QKeySequence key;
    void (TMainForm::*command)();
  } items[] = {{"ItemPartNew", "neu", {}, &TMainForm::btnNewClick},
               {"ItemPartNext", "nächstes", QKeySequence(Qt::Key_Insert), &TMainForm::btnNextClick},
               {"ItemPartEdit", "bearbeiten", {}, &TMainForm::btnEditClick},
               {"ItemPartDelete", "löschen", QKeySequence::Delete, &TMainForm::btnDelClick}};
  for (const auto& item : items) {
    auto* action = new QAction(QString::fromUtf8(item.text), list);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.key);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, item.command);
    list->addAction(action);
  }
  // Keys select rows as well as clicks do.
  connect(list, &QTreeWidget::itemSelectionChanged, this, &TMainForm::lvPartsClick);
  new TFocusOutWatcher(list, [this] { lvPartsExit(); });
}

void TMainForm::btnNewClick() { Editor_->Add(); }

void TMainForm::btnNextClick() { Editor_->AddNext(); }

void TMainForm::btnEditClick() { Editor_->Edit(); }

void TMainForm::btnDelClick() { Editor_->Delete(); }

void TMainForm::btnVarClick() { Editor_->MakeVariable(); }

void TMainForm::lvPartsClick() { Editor_->SelectionChanged(); }

void TMainForm::lvPartsExit() { Editor_->ListLeft(); }

void TMainForm::ShowPartList() { Editor_->ShowList(); }
