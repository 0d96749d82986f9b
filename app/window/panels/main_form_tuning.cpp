// Live tuning in the main window: the tuning bar below the diagram, each tuned value computed and
// drawn at once, the tentative value shown in the parts list, "Übernehmen" as an undoable step.
#include <QAction>
#include <QDockWidget>
#include <QTreeWidget>
#include <exception>

#include "app/presentation/part_rows.h"
#include "app/window/document/circuit_document.h"
#include "app/window/main_form.h"
#include "app/window/panels/tuning_bar.h"
#include "app/window/view/diagram_view.h"
#include "app/window/view/stale_mark.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/model/number_utils.h"
#include "ui_main_form.h"

namespace {

// The calculation's message for the tuning bar, where a box on every step would be in the way.
class TMessageKeeper : public TMessageSink {
 public:
  void ShowError(const std::string& /*caption*/, const std::string& text) override {
    text_ = QString::fromStdString(text);
  }
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

// The ranges a page shows. While tuning, the automatic ones stay those of the last calculation,
// so that the curves move on a still page; the next "Anzeigen" fits them again.
void KeepPageRanges(TCircuitModel& results, const TCircuitModel& shown) {
  using TRange = TScale TCircuitModel::*;
  for (const TRange range : {TRange{&TCircuitModel::ScAmpl}, TRange{&TCircuitModel::ScPhase},
                             TRange{&TCircuitModel::ScReal}, TRange{&TCircuitModel::ScImag},
                             TRange{&TCircuitModel::ScDelay}}) {
    results.*range = shown.*range;
  }
}

// The tentative value in the parts list: "1,200k", for an op-amp "A = 200,0k" or "f(g) = 12,00".
std::string TentativeText(const TPart& tuned, const TPart& own) {
  if (tuned.Typ != TPartType::ptOP) return ValueToStr(tuned.Value, 3);
  if (tuned.Freq != own.Freq) return "f(g) = " + ValueToStr(tuned.Freq, 3);
  return "A = " + ValueToStr(tuned.Value, 3);
}

}  // namespace

void TMainForm::SetupTuning() {
  tuning_ = new TTuningBar;
  TuningDock_ =
      AddPanel(QString::fromUtf8("Abstimmen"), "dkTuning", tuning_, Qt::BottomDockWidgetArea);
  QAction* toggle = TuningDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ItemTune"));
  toggle->setText(QString::fromUtf8("A&bstimmen"));
  toggle->setShortcut(QKeySequence(Qt::Key_F7));
  ui_->MenuDiagram->insertAction(ui_->ItemLegend, toggle);
  connect(tuning_, &TTuningBar::Tuned, this, &TMainForm::CalculateTuned);
  connect(tuning_, &TTuningBar::Applied, this, &TMainForm::ApplyTuned);
  // Opened, its keys step at once; closed, it keeps the part as it is and the picture until the
  // next calculation.
  connect(TuningDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) return tuning_->setFocus(Qt::ShortcutFocusReason);
    DropTuning();
  });
}

void TMainForm::FollowTuningPart() {
  // With no row selected (the list just rebuilt) the bar keeps its part, as the model has it now.
  int position = SelectedPart();
  if (position == 0) position = tuning_->Position();
  if (position > Circuit().PartCount) position = 0;
  tuning_->SetPart(position, position != 0 ? Circuit().Parts[position] : TPart());
  ShowTuningRow();
}

void TMainForm::ShowTuningRow() {
  const std::optional<TPart> tuned = tuning_->Tentative();
  const std::vector<TPartRow> rows = PartRows(Circuit());
  QTreeWidget* list = ui_->lvParts;
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = list->topLevelItem(r);
    const int position = item->data(0, Qt::UserRole).toInt();
    const bool tentative = tuned && position == tuning_->Position();
    for (const TPartRow& row : rows) {
      if (row.Position != position) continue;
      const std::string text =
          tentative ? TentativeText(*tuned, Circuit().Parts[position]) : row.Value;
      item->setText(1, QString::fromStdString(text));
    }
    QFont font = item->font(1);
    font.setItalic(tentative);
    item->setFont(1, font);
  }
}

void TMainForm::DropTuning() {
  tuning_->Drop();
  ShowTuningRow();
  StaleMark_->Show();  // the picture may still show the tuned value
}

void TMainForm::CalculateTuned(int position, const TPart& part) {
  if (position < 1 || position > Circuit().PartCount) return;
  // The tuned part in its place of a copy: the circuit itself keeps its own value.
  TCircuitState tuned = Circuit();
  tuned.Parts[position] = part;
  TMessageKeeper sink;
  std::shared_ptr<TCircuitModel> results;
  try {
    results = CalculateResults(tuned, sink);
  } catch (const std::exception& fault) {
    sink.ShowError({}, fault.what());
  }
  if (results && Calculated()) KeepPageRanges(*results, *Results());
  const bool calculated = results != nullptr;
  ShowResults(std::move(results));
  tuning_->ShowMessage(calculated ? QString() : sink.Text());
  ui_->GrafikFeld->update();
  ShowTuningRow();
}

void TMainForm::ApplyTuned(int position, const TPart& part) {
  if (position < 1 || position > Circuit().PartCount) return;
  document_->Apply(
      QString::fromStdString(PartName(part)) + QString::fromUtf8(" abstimmen"),
      [&](TCircuitState& circuit) { circuit.Parts[position] = part; }, nullptr, [&] {
        ShowPartList();
        SelectPart(position);
      });
}
