/*
 * Turns a mouse gesture over the diagram into new scale ranges. A pixel is mapped to plot
 * centimetres and matched to a panel, the gesture becomes fractions of that panel's axes, and
 * these become ranges. The shown results are calculated again over the ranges before the document
 * is touched, so a refused range leaves no undo step. An accepted one is applied as a step,
 * written into the settings fields and shown. Both the undo history and the results report back
 * here, and two flags keep the class from answering its own changes.
 */
#include "app/window/view/zoom_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <QUndoStack>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "app/window/panels/display_settings.h"
#include "app/window/results/shown_results.h"
#include "app/window/view/diagram_area.h"
#include "app/window/view/diagram_view.h"
#include "app/window/view/screen_mapping.h"
#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/model/circuit_check.h"
#include "core/model/number_utils.h"

namespace {

// The ranges in the order of the settings' fields: frequency, amplitude, phase, real, imaginary.
constexpr std::array<TScale TCircuitState::*, 5> kFieldOrder = {
    &TCircuitState::ScFreq, &TCircuitState::ScAmpl, &TCircuitState::ScPhase,
    &TCircuitState::ScReal, &TCircuitState::ScImag};

// The band below a panel and left of it whose gestures move only that axis, in cm.
constexpr double kLabelBand = 1.0;
// The narrowest range a gesture sets, relative to its size: below it the numbers lose the digits
// that tell the ends apart.
constexpr double kNarrowest = 1e-9;

// A range into the circuit: an automatic choice, or a range of its own (the frequency has no
// automatic choice to change).
void SetRange(TCircuitState& c, TScale TCircuitState::*scale, const TScale& range) {
  TScale& s = c.*scale;
  const bool frequency = scale == &TCircuitState::ScFreq;
  if (!frequency) s.Auto = range.Auto;
  // An automatic range switches only the flag, so the circuit keeps its former ends. For the
  // frequency the flag is left alone and the ends are always copied.
  if (range.Auto && !frequency) return;
  s.SBeg = range.SBeg;
  s.SEnd = range.SEnd;
}

// The limit scales with the larger end: 1000 to 1000.0000001 differs by 1e-7, below 1e-6, and is
// refused. Two zero ends fail as well because the comparison is strict. Descending ranges pass.
bool Drawable(const TScale& s, bool frequency) {
  if (s.Auto && !frequency) return true;
  const double size = std::max(std::fabs(s.SBeg), std::fabs(s.SEnd));
  return std::isfinite(s.SBeg) && std::isfinite(s.SEnd) && std::fabs(s.SEnd - s.SBeg) > kNarrowest * size;
}

// Whether a step of the history is one of the gestures'.
bool GestureStep(const QUndoCommand* step) {
  if (step == nullptr) return false;
  // Steps are recognised by their text, so a new kind of gesture must have its name added here, or
  // undoing it will not refresh the page.
  for (const char* name : {msg::kStepZoom, msg::kStepPan, msg::kStepAutoScale}) {
    if (step->text() == QString::fromUtf8(name)) return true;
  }
  return false;
}

}  // namespace

TZoomControl::TZoomControl(TCircuitDocument& document, TShownResults& results, TDiagramView& view,
                           TDiagramArea& area, TDisplaySettings& settings,
                           std::function<TDiagramKind()> kind, QObject* parent)
    : QObject(parent),
      document_(document),
      results_(results),
      view_(view),
      area_(area),
      settings_(settings),
      kind_(std::move(kind)) {
  // The starting place is needed before the first signal, since HistoryMoved compares each new
  // index with the last one.
  history_ = document_.History().index();
  connect(&document_.History(), &QUndoStack::indexChanged, this, &TZoomControl::HistoryMoved);
  connect(&results_, &TShownResults::Changed, this, &TZoomControl::ResultsChanged);
}

// The first matching panel wins. Left of a panel the hit reaches to the edge of the plot field,
// below it only as far as kLabelBand; the corner below and to the left belongs to neither axis.
std::optional<TZoomControl::THit> TZoomControl::HitAt(QPointF pixel) const {
  const TCircuitModel* shown = results_.Get();
  if (shown == nullptr) return std::nullopt;
  const TFRect& field = view_.Plot().PlotField;
  const TFPoint at = TScreenMapping(field, area_.size()).ToPlot(pixel);
  for (const TZoomPanel& panel : ZoomPanels(*shown, kind_(), field)) {
    const TPanelFrame& f = panel.frame;
    const bool across = at.X >= f.xl && at.X <= f.xr;
    const bool up = at.Y >= f.y0 && at.Y <= f.y0 + f.h;
    if (across && up) return THit{panel, TAxes::Both, at};
    if (up && at.X < f.xl && at.X >= field.Left) return THit{panel, TAxes::Up, at};
    if (across && at.Y < f.y0 && at.Y >= f.y0 - kLabelBand) return THit{panel, TAxes::Across, at};
  }
  return std::nullopt;
}

// Fractions count from 0 at the axis start to 1 at its end and may lie outside to widen or shift
// the range. Every range made here has Auto off, so a gesture fixes a scale that was automatic. An
// axis without a scale is skipped, which can leave the list empty.
TZoomControl::TRanges TZoomControl::Spans(const THit& hit, double x0, double x1, double y0,
                                          double y1) {
  TRanges ranges;
  const auto add = [&](const TZoomAxis& axis, double from, double to) {
    if (axis.scale == nullptr) return;
    TScale range;
    range.Auto = false;
    range.SBeg = axis.At(from);
    range.SEnd = axis.At(to);
    ranges.emplace_back(axis.scale, range);
  };
  if (hit.axes != TAxes::Up) add(hit.panel.x, x0, x1);
  if (hit.axes != TAxes::Across) add(hit.panel.y, y0, y1);
  return ranges;
}

void TZoomControl::Wheel(QPointF pixel, double notches, bool valueAxis) {
  std::optional<THit> hit = HitAt(pixel);
  if (!hit) return;
  if (hit->axes == TAxes::Both && valueAxis) {
    hit->axes = TAxes::Up;
  } else if (hit->axes == TAxes::Both && kind_() != TDiagramKind::dkLocus) {
    hit->axes = TAxes::Across;
  }
  const TPanelFrame& f = hit->panel.frame;
  const double u = (hit->at.X - f.xl) / (f.xr - f.xl);
  const double v = (hit->at.Y - f.y0) / f.h;
  // The point under the pointer keeps its place. With u = 0.25 and one notch, k is 0.5 and the new
  // span runs from 0.125 to 0.625, where the pointer is again a quarter of the way along. With
  // minus one notch, k is 2 and the span runs from -0.25 to 1.75.
  const double k = std::pow(0.5, notches);
  SetRanges(msg::kStepZoom, Spans(*hit, u - u * k, u + (1 - u) * k, v - v * k, v + (1 - v) * k));
}

bool TZoomControl::BeginDrag(QPointF from) {
  drag_ = HitAt(from);
  return drag_.has_value();
}

// Needs drag_ to be set. The shift is measured from the start of the drag against the panel as it
// was then, so moves do not add up. Dragging right by a quarter of the width gives -0.25 to 0.75,
// and the curve follows the mouse.
TZoomControl::TRanges TZoomControl::Panned(QPointF to) const {
  const TPanelFrame& f = drag_->panel.frame;
  const TFPoint at = TScreenMapping(view_.Plot().PlotField, area_.size()).ToPlot(to);
  const double du = (at.X - drag_->at.X) / (f.xr - f.xl);
  const double dv = (at.Y - drag_->at.Y) / f.h;
  return Spans(*drag_, -du, 1 - du, -dv, 1 - dv);
}

void TZoomControl::Drag(QPointF to) {
  if (!drag_) return;
  // The page follows without a step: the gesture is one when it ends.
  if (auto preview = Recalculated(Panned(to))) {
    // The preview goes to the view alone. The shown results stay as they were, so each further
    // move is calculated from them, and a move that cannot be calculated leaves the last preview
    // standing.
    view_.SetResults(std::move(preview));
    area_.update();
  }
}

void TZoomControl::EndDrag(QPointF to) {
  if (!drag_) return;
  const TRanges ranges = Panned(to);
  // On refusal the view may still hold a preview, so it gets the shown results back.
  if (!SetRanges(msg::kStepPan, ranges)) {
    view_.SetResults(results_.Shared());
    area_.update();
  }
  drag_.reset();
}

// Only the first corner has to hit a panel; the second is clamped to that panel's frame. The
// corners may come in any order. A box with no extent along an axis it sets yields equal ends,
// which Drawable refuses.
void TZoomControl::Box(QPointF a, QPointF b) {
  std::optional<THit> hit = HitAt(a);
  if (!hit) return;
  const TPanelFrame& f = hit->panel.frame;
  const TFPoint end = TScreenMapping(view_.Plot().PlotField, area_.size()).ToPlot(b);
  const auto fraction = [](double p, double low, double size) {
    return std::clamp((p - low) / size, 0.0, 1.0);
  };
  // The list form returns values: the pair form would refer to the temporaries.
  const auto [u0, u1] =
      std::minmax({fraction(hit->at.X, f.xl, f.xr - f.xl), fraction(end.X, f.xl, f.xr - f.xl)});
  const auto [v0, v1] = std::minmax({fraction(hit->at.Y, f.y0, f.h), fraction(end.Y, f.y0, f.h)});
  SetRanges(msg::kStepZoom, Spans(*hit, u0, u1, v0, v1));
}

void TZoomControl::Automatic() {
  const TCircuitModel* shown = results_.Get();
  if (shown == nullptr) return;
  TRanges ranges;
  for (const TZoomPanel& panel : ZoomPanels(*shown, kind_(), view_.Plot().PlotField)) {
    for (const TZoomAxis* axis : {&panel.x, &panel.y}) {
      if (axis->automatic) ranges.emplace_back(axis->scale, TScale{});  // Auto on
    }
    // The frequency has no automatic choice, so it returns to the remembered range. Several panels
    // sharing the frequency add the same entry again, which changes nothing.
    if (panel.x.scale == &TCircuitState::ScFreq && home_) {
      ranges.emplace_back(&TCircuitState::ScFreq, *home_);
    }
  }
  SetRanges(msg::kStepAutoScale, ranges);
}

std::shared_ptr<const TCircuitModel> TZoomControl::Recalculated(const TRanges& ranges) const {
  const TCircuitModel* shown = results_.Get();
  if (shown == nullptr || ranges.empty()) return nullptr;
  // The copy comes from the shown results, not from the document, so edits not yet calculated stay
  // out of the curves.
  TCircuitState circuit = *shown;
  for (const auto& [scale, range] : ranges) {
    if (!Drawable(range, scale == &TCircuitState::ScFreq)) return nullptr;
    SetRange(circuit, scale, range);
  }
  if (CheckCircuit(circuit)) return nullptr;
  TQuietSink sink;  // a range the engine cannot compute leaves the page as it is
  try {
    return CalculateResults(circuit, sink);
  } catch (const EFloatError&) {
    return nullptr;
  }
}

bool TZoomControl::SetRanges(const char* step, const TRanges& ranges) {
  std::shared_ptr<const TCircuitModel> fresh = Recalculated(ranges);
  if (!fresh) return false;
  const TCircuitModel* before = results_.Get();
  // Applying the step moves the history; with this flag set, HistoryMoved records the new place
  // but does not calculate a second time.
  applying_ = true;
  document_.Apply(
      QString::fromUtf8(step),
      [&](TCircuitState& c) {
        for (const auto& [scale, range] : ranges) SetRange(c, scale, range);
      },
      nullptr, [&] { ShowInFields(ranges); });
  applying_ = false;
  // The automatic calculation may have shown the circuit with its new ranges meanwhile.
  if (results_.Get() != before) return true;
  // The flag makes ResultsChanged ignore these results, so that home_ keeps the frequency range
  // from before the zoom.
  reshowing_ = true;
  results_.Show(std::move(fresh));
  reshowing_ = false;
  return true;
}

void TZoomControl::ShowInFields(const TRanges& ranges) {
  TScaleEntries entries = settings_.ScaleEntries();
  for (const auto& [scale, range] : ranges) {
    // The index locates the fields: the phase is 2, so its flag is autoScale[1] and its ends are
    // ranges[4] and ranges[5]. The frequency, at 0, has no flag. Each scale passed in must be
    // listed in kFieldOrder, as a failed search is not checked.
    const auto i = std::find(kFieldOrder.begin(), kFieldOrder.end(), scale) - kFieldOrder.begin();
    if (i > 0) entries.autoScale[i - 1] = range.Auto;
    // The typed ends of an automatic scale stay in their fields.
    if (range.Auto && i > 0) continue;
    entries.ranges[2 * i] = QString::fromStdString(ValueToStr(range.SBeg, 3));
    entries.ranges[2 * i + 1] = QString::fromStdString(ValueToStr(range.SEnd, 3));
  }
  settings_.ShowScaleEntries(entries);
}

void TZoomControl::HistoryMoved(int index) {
  // The place is updated before any early return, so that the next move is measured from the right
  // index.
  const int from = std::exchange(history_, index);
  if (applying_ || results_.Get() == nullptr) return;
  // The steps undone or redone lie between the two places.
  bool gesture = false;
  // Command i leads from place i to i + 1, so undoing from 5 to 3 and redoing from 3 to 5 both
  // cover commands 3 and 4. One jump may cross several steps, and a single gesture among them is
  // enough.
  for (int i = std::min(from, index); i < std::max(from, index); ++i) {
    gesture = gesture || GestureStep(document_.History().command(i));
  }
  if (!gesture) return;
  TRanges ranges;
  for (TScale TCircuitState::*scale : kFieldOrder) ranges.emplace_back(scale, document_.Circuit().*scale);
  if (auto fresh = Recalculated(ranges)) {
    reshowing_ = true;
    results_.Show(std::move(fresh));
    reshowing_ = false;
  }
}

// Results shown from elsewhere set a new home range for Automatic; when results are dropped, the
// old one is kept.
void TZoomControl::ResultsChanged() {
  if (reshowing_ || results_.Get() == nullptr) return;
  home_ = results_.Get()->ScFreq;
  home_->Auto = false;
}
