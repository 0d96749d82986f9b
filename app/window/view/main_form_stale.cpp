// The stale mark and the automatic calculation: after an edit the curves stay as calculated and
// the status bar says so, or, with "Automatisch berechnen", the circuit is calculated again as
// soon as the edit is complete and the circuit valid.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "app/presentation/window_messages.h"
#include "app/window/main_form.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/tuning_bar.h"
#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/model/circuit_check.h"
#include "ui_main_form.h"

namespace {

// What the curves depend on: not the description, the line settings, the frequency marks or the
// choice of phase or group delay, which show at once, nor the ranges of automatic scales.
TEditState CalculationInputs(TEditState state) {
  TCircuitState& c = state.circuit;
  c.Description.clear();
  CopyLineSettings(c, TCircuitState{});
  // The range of an automatic scale (the frequency has none) is what the calculation fits.
  for (TScale* scale : {&c.ScAmpl, &c.ScPhase, &c.ScReal, &c.ScImag}) {
    if (scale->Auto) scale->SBeg = scale->SEnd = 0;
  }
  return state;
}

}  // namespace

void TMainForm::SetupStaleMark() {
  statusBar()->addPermanentWidget(StaleText_);
  connect(ui_->ItemAutoCalc, &QAction::toggled, this, [this](bool on) {
    if (on) EditCompleted();
  });
  // A typed field of the circuit's panel is complete when it is left or Enter is pressed.
  for (QLineEdit* field : centralWidget()->findChildren<QLineEdit*>()) {
    connect(field, &QLineEdit::editingFinished, this, &TMainForm::EditCompleted);
  }
}

void TMainForm::RememberCalculatedState() {
  calculated_ = CalculationInputs(EditState(*Results()));
}

bool TMainForm::ShowsOtherCircuit() const {
  return !Calculated() || CalculationInputs(EditState()) != calculated_;
}

void TMainForm::EditCompleted() {
  if (ui_->ItemAutoCalc->isChecked() && ShowsOtherCircuit()) {
    CalculateQuietly();
  } else {
    ShowStaleMark();
  }
}

bool TMainForm::EntriesReadable() const {
  bool ok = false;
  ui_->edInput->text().trimmed().toInt(&ok, 10);
  TNodeArr nodes;
  int32_t count = 0;
  return ok && !ParseNodeList(ui_->edOutputs->text().toStdString(), nodes, count) &&
         Settings()->RangesReadable();
}

void TMainForm::ShowStaleMark(const QString& mistake) {
  // A tuned value is shown in the bar and the list; the circuit itself has not changed.
  const bool stale = Calculated() && ShowsOtherCircuit() && !tuning_->Tentative();
  StaleText_->setText(!mistake.isEmpty() ? mistake
                      : stale            ? QString::fromUtf8(msg::kStale)
                                         : QString());
}

void TMainForm::CalculateQuietly() {
  if (!EntriesReadable()) return ShowStaleMark();
  SetCalculated(nullptr);
  ui_->GrafikFeld->update();
  ReadEntries();
  if (const auto mistake = CheckCircuit(Circuit())) {
    ShowStaleMark(QString::fromStdString(mistake->text));
    return;
  }
  TQuietSink sink;  // the automatic calculation reports nothing: "Anzeigen" gives the boxes
  std::shared_ptr<const TCircuitModel> results;
  try {
    results = CalculateResults(Circuit(), sink);
  } catch (const EFloatError&) {
  }
  SetCalculated(std::move(results));
}
