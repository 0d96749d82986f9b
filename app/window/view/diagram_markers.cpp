/*
 * Keeps the two markers as curve and frequency only, and derives all that is shown from them. Each
 * change of the results or the state ends in Update, which computes the points for the page and
 * the text for the label afresh. A marker whose curve is missing from the results is left out but
 * stays in state_, so it reappears when such a curve returns.
 */
#include "app/window/view/diagram_markers.h"

#include <QLabel>
#include <cmath>

#include "app/presentation/curve_cursor.h"
#include "app/presentation/value_text.h"
#include "core/engine/results.h"

namespace {

const char* const kNames[] = {"A", "B"};

}  // namespace

TDiagramMarkers::TDiagramMarkers(QLabel& text) : text_(text) {}

TDiagramMarkers::~TDiagramMarkers() = default;

void TDiagramMarkers::SetResults(std::shared_ptr<const TCircuitModel> results) {
  results_ = std::move(results);
  // The cursor reads one set of results, so new results need a new one; without results there is
  // none.
  cursor_ = results_ ? std::make_unique<TCurveCursor>(results_) : nullptr;
  Update();
}

void TDiagramMarkers::Set(int marker, const TCursorHit& hit) {
  state_[marker] = TMarker{hit.Variant, hit.Output, hit.F};
  Update();
}

void TDiagramMarkers::Restore(const TState& state) {
  state_ = state;
  Update();
}

void TDiagramMarkers::Update() {
  page_ = {};
  std::array<std::optional<TCursorHit>, 2> hits;
  for (int i = 0; i < 2; ++i) {
    if (!state_[i] || !cursor_) continue;
    hits[i] = cursor_->Exact(state_[i]->Variant, state_[i]->Output, state_[i]->F);
    if (!hits[i]) continue;
    page_.Points.push_back({kNames[i], hits[i]->F, hits[i]->H, hits[i]->Phase, hits[i]->Delay});
    page_.Lines.push_back(ValueText(kNames[i], *hits[i]));
  }
  // Differences need both points; with one marker only its own values are listed.
  if (hits[0] && hits[1]) page_.Lines.push_back(DifferenceText(*hits[0], *hits[1]));
  QStringList lines;
  for (const std::string& line : page_.Lines) lines << QString::fromStdString(line);
  text_.setText(lines.join(QStringLiteral("   ")));
}

std::string TDiagramMarkers::ValueText(const std::string& name, const TCursorHit& hit) const {
  return name + " \u2013 " + cursor_->Text(TDiagramKind::dkBode, hit);
}

std::string TDiagramMarkers::DifferenceText(const TCursorHit& a, const TCursorHit& b) const {
  // The quotient of the magnitudes in decibels equals the difference of the two levels. Frequency
  // and phase are subtracted as B minus A: -45° at A and -135° at B give -90°.
  return "B \u2212 A: \u0394f = " + PrefixValueText(b.F - a.F) + " Hz  B/A = " +
         FixedValueText(ToDecibel(std::abs(b.H) / std::abs(a.H)), 3) + " dB  \u0394\u03C6 = " +
         FixedValueText(b.Phase - a.Phase, 2) + "\u00B0";
}
