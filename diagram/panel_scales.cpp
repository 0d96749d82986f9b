/*
 * Pairs each panel's scales with their names and a logarithmic flag, checks them, and defines the
 * plot object's user field and scales from them. Both mapping functions run through MapPanel, so
 * the Bode and locus pages accept and refuse ranges by the same rules.
 */
#include "diagram/panel_scales.h"

#include <cmath>

#include "core/engine/results.h"
#include "core/model/number_utils.h"

namespace {

TScaleTypes ScaleTypes(bool logarithmic, TScaleType direction) {
  return TScaleTypes{logarithmic ? TScaleType::stLog : TScaleType::stLin, direction};
}

bool MapPanel(TPlot& P, const TPanelFrame& panel, const std::array<TPanelRange, 2>& ranges) {
  const TPanelRange& x = ranges[0];
  const TPanelRange& y = ranges[1];
  // Both ranges are checked before the plot object is touched, so a bad vertical range cannot
  // leave a new horizontal scale behind.
  if (!Mappable(x) || !Mappable(y)) return false;
  P.DefUserField(1, panel.xl, panel.xr, panel.y0, panel.y0 + panel.h);
  P.DefUserScale(1, ScaleTypes(x.logarithmic, TScaleType::stHor), x.scale.SBeg, x.scale.SEnd);
  P.DefUserScale(2, ScaleTypes(y.logarithmic, TScaleType::stVert), y.scale.SBeg, y.scale.SEnd);
  return true;
}

}  // namespace

TBodePanel LowerPanel(TDiagramKind kind) {
  return kind == TDiagramKind::dkBodeDelay ? TBodePanel::Delay : TBodePanel::Phase;
}

// The returned ranges refer to the model's scales instead of copying them, so the model must
// outlive them.
std::array<TPanelRange, 2> BodeRanges(const TCircuitModel& model, TBodePanel panel) {
  const TPanelRange frequency{"Frequenz", model.ScFreq, model.ScFreq.Mode != TScaleMode::scLin};
  switch (panel) {
    case TBodePanel::Amplitude:
      // Only scLog makes this axis logarithmic. A dB scale stays linear because AmplitudeValue has
      // already taken the logarithm of what is placed on it.
      return {frequency, {"Amplitude", model.ScAmpl, model.ScAmpl.Mode == TScaleMode::scLog}};
    case TBodePanel::Delay: return {frequency, {"Gruppenlaufzeit", model.ScDelay, false}};
    case TBodePanel::Phase: break;
  }
  return {frequency, {"Phase", model.ScPhase, false}};
}

std::array<TPanelRange, 2> LocusRanges(const TCircuitModel& model) {
  return {TPanelRange{"Realteil", model.ScReal, false}, {"Imaginärteil", model.ScImag, false}};
}

bool Mappable(const TPanelRange& range) {
  const TScale& s = range.scale;
  // Equal ends would leave no span to divide by; descending ends are accepted.
  if (!std::isfinite(s.SBeg) || !std::isfinite(s.SEnd) || s.SBeg == s.SEnd) return false;
  // A range from 0 to 1000 passes as linear but fails as logarithmic, since 0 has no logarithm.
  return !range.logarithmic || (s.SBeg > 0 && s.SEnd > 0);
}

std::string UnmappableText(const TPanelRange& range) {
  return std::string(range.name) + " von " + ValueToStr(range.scale.SBeg, 3) + " bis " +
         ValueToStr(range.scale.SEnd, 3) + ": Bereich nicht darstellbar";
}

bool MapBodePanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& frame,
                  TBodePanel panel) {
  return MapPanel(P, frame, BodeRanges(model, panel));
}

bool MapLocusPanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel) {
  return MapPanel(P, panel, LocusRanges(model));
}

double AmplitudeValue(const TCircuitModel& model, double gain) {
  return model.ScAmpl.Mode == TScaleMode::scdB ? ToDecibel(gain) : gain;
}
