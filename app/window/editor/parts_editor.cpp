/*
 * Carries out the parts list's commands on the circuit document. Each command takes the selected
 * position, asks through a dialog or question, changes a copy of the circuit and hands it to
 * EditParts, which applies it as one named step and rebuilds the list. Cancelling leaves the
 * document as it was. Positions count from 1, so that 0 can mean no selection, and asking_ keeps a
 * second command from starting while one is waiting for an answer.
 */
#include "app/window/editor/parts_editor.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <string>

#include "app/presentation/part_rows.h"
#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/editor/part_dialog.h"
#include "app/window/editor/part_list.h"
#include "app/window/editor/var_value_dialog.h"
#include "core/base/program_info.h"
#include "core/model/circuit_edit.h"
#include "widgets/message_dialogs.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// "R2 löschen": the part's name and what is done to it.
QString StepName(const TPart& part, const char* action) {
  // No blank is put between the two, so the action text has to bring its own.
  return QString::fromStdString(PartName(part)) + QString::fromUtf8(action);
}

}  // namespace

TPartsEditor::TPartsEditor(QWidget& window, QTreeWidget& list, QPushButton& variable,
                           TCircuitDocument& document, QObject* parent)
    : QObject(parent),
      list_(list),
      variable_(variable),
      document_(document),
      partDialog_(std::make_unique<TPartDialog>(&window)),
      valuesDialog_(std::make_unique<TVarValueDialog>(&window)) {}

// Defined here, where the dialogs' types are complete; the header just declares them, and
// unique_ptr could not delete them there.
TPartsEditor::~TPartsEditor() = default;

int TPartsEditor::Selected() const { return SelectedPosition(list_); }

void TPartsEditor::Add() { AddPart(TPartDialog::NewPart()); }

void TPartsEditor::AddNext() {
  const int position = Selected();
  const TCircuitState& circuit = document_.Circuit();
  AddPart(position == 0 ? TPartDialog::NewPart() : ChainedPart(circuit, circuit.Parts[position]));
}

void TPartsEditor::AddPart(TPart part) {
  if (asking_) return;
  // Set back on every way out, including the early returns below.
  const QScopedValueRollback asking(asking_, true);
  // Checked before the dialog opens, so that nobody fills in a part that cannot be added.
  if (document_.Circuit().PartCount >= kMaxParts) {
    ErrorDialog(::PrgName, QString(msg::kTooManyParts) + QString::number(kMaxParts));
    return;
  }
  // Called by the dialog for each type picked, so the number shown follows the type.
  const auto numbering = [this](TPartType type) {
    return NextPartNumber(document_.Circuit(), type);
  };
  if (!partDialog_->Execute(part, numbering)) return;
  TCircuitState edited = document_.Circuit();
  AppendPart(edited, part);
  // The appended part is the last one: with three parts before, the count is now 4 and the new
  // part is at Parts[4].
  const int position = edited.PartCount;
  EditParts(StepName(edited.Parts[position], msg::kStepAdd), edited, position);
}

void TPartsEditor::Edit() {
  const int position = Selected();
  if (position == 0 || asking_) return;
  const QScopedValueRollback asking(asking_, true);
  // A copy, since the dialog writes into it; the document changes through EditParts alone.
  TPart part = document_.Circuit().Parts[position];
  // Named before the dialog can change the part, so that R2 turned into a capacitor is still
  // listed as an edit of R2.
  const QString step = StepName(part, msg::kStepEdit);
  if (!partDialog_->Execute(part)) return;
  TCircuitState edited = document_.Circuit();
  edited.Parts[position] = part;
  EditParts(step, edited, position);
}

void TPartsEditor::Delete() {
  const int position = Selected();
  if (position == 0 || asking_) return;
  // A second Delete typed before the box took the keys is not asked again.
  const QScopedValueRollback asking(asking_, true);
  // Copied, so that it can be compared with the circuit after the question is answered.
  const TPart part = document_.Circuit().Parts[position];
  const std::string question = PartName(part) + msg::kDeletePart;
  if (!ConfirmDialog(::PrgName, QString::fromStdString(question))) return;
  // Only the part asked about goes, should the circuit have changed meanwhile.
  if (!(document_.Circuit().Parts[position] == part)) return;
  TCircuitState edited = document_.Circuit();
  DeletePart(edited, position);
  // The row is gone, so none is selected afterwards.
  EditParts(StepName(part, msg::kStepDelete), edited, 0);
}

void TPartsEditor::MakeVariable() {
  const int position = Selected();
  if (position == 0 || asking_) return;
  const QScopedValueRollback asking(asking_, true);
  // The dialog gets the part, the count and the values of this copy to edit, so cancelling just
  // drops it.
  TCircuitState edited = document_.Circuit();
  if (!valuesDialog_->Execute(edited.Parts[position], edited.NewVarCount, edited.VarValues)) {
    return;
  }
  // Without any values no part is the variable one, which 0 stands for.
  edited.VarNdx = edited.NewVarCount > 0 ? position : 0;
  EditParts(QString::fromUtf8(msg::kStepValues) +
                QString::fromStdString(PartName(edited.Parts[position])),
            edited, position);
}

void TPartsEditor::EditParts(const QString& step, const TCircuitState& edited, int selected) {
  // The whole circuit is replaced, whatever the command changed in it. The null field makes this a
  // step that stands alone and does not merge with typing.
  document_.Apply(
      step, [&](TCircuitState& circuit) { circuit = edited; }, nullptr, [&] {
        ShowList();
        // After ShowList, which clears the rows and their selection.
        if (selected != 0) Select(selected);
      });
}

// Finds the row by the position stored in it, not by its index in the list. If no row carries the
// position, the selection stays as it is.
void TPartsEditor::Select(int position) {
  QTreeWidget* list = &list_;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item->data(0, Qt::UserRole).toInt() == position) {
      list->setCurrentItem(item);
      item->setSelected(true);
    }
  }
}

void TPartsEditor::SelectionChanged() {
  const int position = Selected();
  // The test for 0 comes first, so that Parts is not read when no row is selected.
  variable_.setEnabled(position != 0 &&
                       document_.Circuit().Parts[position].Typ != TPartType::ptOP);
  emit PartChosen();
}

void TPartsEditor::ListLeft() { variable_.setEnabled(Selected() != 0); }

void TPartsEditor::ShowList() {
  QTreeWidget* list = &list_;
  // Deletes the old items, so pointers to rows must not be kept across a rebuild.
  list->clear();
  for (const TPartRow& row : PartRows(document_.Circuit())) {
    auto* item = new QTreeWidgetItem(
        list, {Text(row.Name), Text(row.Value), Text(row.Nodes), Text(row.Tolerance)});
    // Stored in column 0 under the role that SelectedPosition reads; this is the link from a row
    // back to its part.
    item->setData(0, Qt::UserRole, row.Position);
    item->setToolTip(1, Text(row.Value));  // the variable values may not fit the column
    // A tolerance taken from the type's default (settings page "Toleranz") is shown pale.
    if (!row.OwnTolerance) item->setForeground(3, list->palette().placeholderText());
  }
  // Sent after the last row is in place, so that listeners see the finished list.
  emit PartChosen();
}
