// The circuit editor of the main window: the parts list with its commands and the two dialogs.
#include <QShortcut>
#include <string>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/editor/part_dialog.h"
#include "app/window/editor/part_list.h"
#include "app/window/editor/var_value_dialog.h"
#include "app/window/focus_out_watcher.h"
#include "app/window/main_form.h"
#include "app/window/panels/tuning.h"
#include "core/base/program_info.h"
#include "core/model/circuit_edit.h"
#include "ui_main_form.h"
#include "widgets/message_dialogs.h"

namespace {

// "R2 löschen": the part's name and what is done to it.
QString StepName(const TPart& part, const char* action) {
  return QString::fromStdString(PartName(part)) + QString::fromUtf8(action);
}

}  // namespace

void TMainForm::SetupEditor() {
  PartDialog_ = std::make_unique<TPartDialog>(this);
  VarValueDialog_ = std::make_unique<TVarValueDialog>(this);
  QTreeWidget* list = ui_->lvParts;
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

int TMainForm::SelectedPart() const { return SelectedPosition(*ui_->lvParts); }

void TMainForm::btnNewClick() {
  if (Circuit().PartCount >= kMaxParts) {
    ErrorDialog(PrgName, QString(msg::kTooManyParts) + QString::number(kMaxParts));
    return;
  }
  TPart part = TPartDialog::NewPart();
  const auto numbering = [this](TPartType type) { return NextPartNumber(Circuit(), type); };
  if (!PartDialog_->Execute(part, numbering)) return;
  TCircuitState edited = Circuit();
  AppendPart(edited, part);
  const int position = edited.PartCount;
  EditParts(StepName(edited.Parts[position], msg::kStepAdd), edited, position);
}

void TMainForm::btnEditClick() {
  const int position = SelectedPart();
  if (position == 0) return;
  TPart part = Circuit().Parts[position];
  const QString step = StepName(part, msg::kStepEdit);
  if (!PartDialog_->Execute(part)) return;
  TCircuitState edited = Circuit();
  edited.Parts[position] = part;
  EditParts(step, edited, position);
}

void TMainForm::btnDelClick() {
  const int position = SelectedPart();
  if (position == 0) return;
  const TPart& part = Circuit().Parts[position];
  const std::string question = PartName(part) + msg::kDeletePart;
  if (!ConfirmDialog(PrgName, QString::fromStdString(question))) return;
  TCircuitState edited = Circuit();
  DeletePart(edited, position);
  EditParts(StepName(part, msg::kStepDelete), edited, 0);
}

void TMainForm::btnVarClick() {
  const int position = SelectedPart();
  if (position == 0) return;
  TCircuitState edited = Circuit();
  if (!VarValueDialog_->Execute(edited.Parts[position], edited.NewVarCount, edited.VarValues)) {
    return;
  }
  edited.VarNdx = edited.NewVarCount > 0 ? position : 0;
  EditParts(QString::fromUtf8(msg::kStepValues) +
                QString::fromStdString(PartName(edited.Parts[position])),
            edited, position);
}

void TMainForm::EditParts(const QString& step, const TCircuitState& edited, int selected) {
  document_->Apply(
      step, [&](TCircuitState& circuit) { circuit = edited; }, nullptr, [&] {
        ShowPartList();
        if (selected != 0) SelectPart(selected);
      });
}

void TMainForm::SelectPart(int position) {
  QTreeWidget* list = ui_->lvParts;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item->data(0, Qt::UserRole).toInt() == position) {
      list->setCurrentItem(item);
      item->setSelected(true);
    }
  }
}

void TMainForm::lvPartsClick() {
  const int position = SelectedPart();
  ui_->btnVar->setEnabled(position != 0 && Circuit().Parts[position].Typ != TPartType::ptOP);
  Tuning_->Follow();
}

void TMainForm::lvPartsExit() { ui_->btnVar->setEnabled(SelectedPart() != 0); }
