/*
 * Describes each panel of a page by its frame and two axes, taking the ends from the same ranges
 * that the drawing maps. Each axis also carries a member pointer, which tells the caller which
 * range of a circuit state it stands for.
 */
#include "diagram/zoom_panels.h"

#include <cmath>

#include "diagram/panel_scales.h"

namespace {

TZoomAxis Axis(const TPanelRange& range, TScale TCircuitState::*scale, bool automatic) {
  return {scale, range.scale.SBeg, range.scale.SEnd, range.logarithmic, automatic};
}

}  // namespace

double TZoomAxis::At(double fraction) const {
  if (!logarithmic) return from + fraction * (to - from);
  // Equal fractions give equal ratios: halfway from 10 to 1000 is 100, where a linear axis gives
  // 505. Both ends must be positive here.
  return from * std::pow(to / from, fraction);
}

std::vector<TZoomPanel> ZoomPanels(const TCircuitModel& model, TDiagramKind kind,
                                   const TFRect& plotField) {
  if (kind == TDiagramKind::dkLocus) {
    const auto [re, im] = LocusRanges(model);
    return {{LocusLayout(plotField, model.ScReal, model.ScImag).Panel,
             Axis(re, &TCircuitState::ScReal, true), Axis(im, &TCircuitState::ScImag, true)}};
  }
  const TBodeLayout layout = BodeLayout(plotField);
  const TBodePanel lower = LowerPanel(kind);
  const auto amplitude = BodeRanges(model, TBodePanel::Amplitude);
  const auto below = BodeRanges(model, lower);
  const TZoomAxis frequency = Axis(amplitude[0], &TCircuitState::ScFreq, false);
  // The group delay is always fitted: it has no range of the circuit's to set.
  const TZoomAxis lowerAxis = lower == TBodePanel::Delay
                                  ? Axis(below[1], nullptr, false)
                                  : Axis(below[1], &TCircuitState::ScPhase, true);
  // Both panels get the same frequency axis. The lower one uses the layout's Phase frame even when
  // it shows the group delay.
  return {{layout.Amplitude, frequency, Axis(amplitude[1], &TCircuitState::ScAmpl, true)},
          {layout.Phase, frequency, lowerAxis}};
}
