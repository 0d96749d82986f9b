#include "app/window/view/stale_mark.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/results/shown_results.h"
#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/model/circuit_check.h"
#include "core/model/number_utils.h"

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

// Whether the typed entries would all be taken over: the input node, the outputs and every
// range.
bool EntriesReadable(const TEditState& draft) {
  bool ok = false;
  draft.nodes.value(0).trimmed().toInt(&ok, 10);
  TNodeArr nodes;
  int32_t count = 0;
  if (!ok || ParseNodeList(draft.nodes.value(1).toStdString(), nodes, count)) return false;
  double value = 0;
  for (const QString& range : draft.scales.ranges) {
    if (!StrToValue(range.toStdString(), value)) return false;
  }
  return true;
}

}  // namespace

TStaleMark::TStaleMark(TCircuitDocument& document, TShownResults& results, QLabel& label,
                       QAction& autoCalculation, TWindow window, QObject* parent)
    : QObject(parent),
      document_(document),
      results_(results),
      label_(label),
      automatic_(autoCalculation),
      window_(std::move(window)) {
  connect(&automatic_, &QAction::toggled, this, [this](bool on) {
    if (on) EditCompleted();
  });
  // A typed field's edit is complete only when the field is left. Connected after the window's
  // own handlers, so that the controls show a state put back before it is calculated.
  connect(&document_, &TCircuitDocument::Changed, this, [this](const QObject* field) {
    if (field == nullptr) return EditCompleted();
    Show();
  });
  connect(&document_, &TCircuitDocument::Restored, this, &TStaleMark::EditCompleted);
  connect(&results_, &TShownResults::Changed, this, [this] {
    if (const TCircuitModel* shown = results_.Get()) {
      const TEditState entries = document_.Current();
      calculated_ = CalculationInputs({*shown, entries.nodes, entries.scales});
    }
    Show();
  });
}

void TStaleMark::WatchFields(const QList<QLineEdit*>& fields) {
  for (QLineEdit* field : fields) {
    connect(field, &QLineEdit::editingFinished, this, &TStaleMark::EditCompleted);
  }
}

bool TStaleMark::ShowsOtherCircuit() const {
  return results_.Get() == nullptr || CalculationInputs(document_.Current()) != calculated_;
}

void TStaleMark::EditCompleted() {
  if (automatic_.isChecked() && ShowsOtherCircuit()) {
    CalculateQuietly();
  } else {
    Show();
  }
}

void TStaleMark::Show(const QString& mistake) {
  // A tuned value is shown in the bar and the list; the circuit itself has not changed.
  const bool stale = results_.Get() != nullptr && ShowsOtherCircuit() && !window_.tentative();
  label_.setText(!mistake.isEmpty() ? mistake
                 : stale            ? QString::fromUtf8(msg::kStale)
                                    : QString());
}

void TStaleMark::CalculateQuietly() {
  if (!EntriesReadable(document_.Current())) return Show();
  window_.setCalculated(nullptr);
  window_.readEntries();
  if (const auto mistake = CheckCircuit(document_.Circuit())) {
    Show(QString::fromStdString(mistake->text));
    return;
  }
  TQuietSink sink;  // the automatic calculation reports nothing: "Anzeigen" gives the boxes
  std::shared_ptr<const TCircuitModel> results;
  try {
    results = CalculateResults(document_.Circuit(), sink);
  } catch (const EFloatError&) {
  }
  window_.setCalculated(std::move(results));
}
