#include "app/window/panels/tuning.h"

#include <QDockWidget>
#include <QTreeWidget>
#include <exception>
#include <string>
#include <vector>

#include "app/presentation/part_rows.h"
#include "app/window/document/circuit_document.h"
#include "app/window/editor/part_list.h"
#include "app/window/panels/tuning_bar.h"
#include "app/window/results/shown_results.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/model/number_utils.h"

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

TTuning::TTuning(TTuningBar& bar, QDockWidget& dock, TCircuitDocument& document,
                 TShownResults& results, QTreeWidget& list, std::function<void(int)> showParts,
                 QObject* parent)
    : QObject(parent),
      bar_(bar),
      document_(document),
      results_(results),
      list_(list),
      showParts_(std::move(showParts)) {
  connect(&bar_, &TTuningBar::Tuned, this, &TTuning::Calculate);
  connect(&bar_, &TTuningBar::Applied, this, &TTuning::Apply);
  // Opened, its keys step at once; closed, it keeps the part as it is and the picture until the
  // next calculation.
  connect(&dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) return bar_.setFocus(Qt::ShortcutFocusReason);
    Drop();
  });
}

bool TTuning::Tentative() const { return bar_.Tentative().has_value(); }

void TTuning::Follow() {
  const TCircuitState& circuit = document_.Circuit();
  // With no row selected (the list just rebuilt) the bar keeps its part, as the circuit has it
  // now.
  int position = SelectedPosition(list_);
  if (position == 0) position = bar_.Position();
  if (position > circuit.PartCount) position = 0;
  bar_.SetPart(position, position != 0 ? circuit.Parts[position] : TPart());
  ShowRow();
}

void TTuning::ShowRow() {
  const TCircuitState& circuit = document_.Circuit();
  const std::optional<TPart> tuned = bar_.Tentative();
  const std::vector<TPartRow> rows = PartRows(circuit);
  for (int r = 0; r < list_.topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = list_.topLevelItem(r);
    const int position = item->data(0, Qt::UserRole).toInt();
    const bool tentative = tuned && position == bar_.Position();
    for (const TPartRow& row : rows) {
      if (row.Position != position) continue;
      const std::string text =
          tentative ? TentativeText(*tuned, circuit.Parts[position]) : row.Value;
      item->setText(1, QString::fromStdString(text));
    }
    QFont font = item->font(1);
    font.setItalic(tentative);
    item->setFont(1, font);
  }
}

void TTuning::Drop() {
  bar_.Drop();
  ShowRow();
  emit Dropped();
}

void TTuning::Calculate(int position, const TPart& part) {
  if (position < 1 || position > document_.Circuit().PartCount) return;
  // The tuned part in its place of a copy: the circuit itself keeps its own value.
  TCircuitState tuned = document_.Circuit();
  tuned.Parts[position] = part;
  TMessageKeeper sink;
  std::shared_ptr<TCircuitModel> results;
  try {
    results = CalculateResults(tuned, sink);
  } catch (const std::exception& fault) {
    sink.ShowError({}, fault.what());
  }
  if (results && results_.Get() != nullptr) KeepPageRanges(*results, *results_.Get());
  const bool calculated = results != nullptr;
  results_.Show(std::move(results));
  bar_.ShowMessage(calculated ? QString() : sink.Text());
  ShowRow();
}

void TTuning::Apply(int position, const TPart& part) {
  if (position < 1 || position > document_.Circuit().PartCount) return;
  document_.Apply(
      QString::fromStdString(PartName(part)) + QString::fromUtf8(" abstimmen"),
      [&](TCircuitState& circuit) { circuit.Parts[position] = part; }, nullptr,
      [&] { showParts_(position); });
}
