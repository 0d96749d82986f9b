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
// choice of phase or group delay, which show at once.
TEditState CalculationInputs(TEditState state) {
  TCircuitState& c = state.circuit;
  c.Description.clear();
  c.CvFixColors = c.CvVarColors = TColorArr{};
  c.CvFixStyle = c.CvVarStyle = c.CvFixWidth = c.CvVarWidth = 0;
  c.CvVarGraded = c.FreqMarks = c.GroupDelay = false;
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

void TMainForm::RememberCalculatedState() { calculated_ = CalculationInputs(EditState()); }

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
  SetCalculated(false);
  ui_->GrafikFeld->update();
  ReadEntries();
  if (const auto mistake = CheckCircuit(*model_)) {
    ShowStaleMark(QString::fromStdString(mistake->text));
    return;
  }
  TQuietSink sink;  // the automatic calculation reports nothing: "Anzeigen" gives the boxes
  bool computed = false;
  try {
    computed = Calculate(*model_, sink);
  } catch (const EFloatError&) {
  }
  SetCalculated(computed);
}
