#include "diagram/panel_scales.h"

#include <cmath>

#include "core/results.h"

namespace {

// A scale the plot object can map: finite, distinct ends, and positive ends when logarithmic.
bool Mappable(const TScale& scale, bool logarithmic) {
  if (!std::isfinite(scale.SBeg) || !std::isfinite(scale.SEnd) || scale.SBeg == scale.SEnd) {
    return false;
  }
  return !logarithmic || (scale.SBeg > 0 && scale.SEnd > 0);
}

TScaleTypes ScaleTypes(bool logarithmic, TScaleType direction) {
  return TScaleTypes{logarithmic ? TScaleType::stLog : TScaleType::stLin, direction};
}

bool MapPanel(TPlot& P, const TPanelFrame& panel, const TScale& x, bool logX, const TScale& y,
              bool logY) {
  if (!Mappable(x, logX) || !Mappable(y, logY)) return false;
  P.DefUserField(1, panel.xl, panel.xr, panel.y0, panel.y0 + panel.h);
  P.DefUserScale(1, ScaleTypes(logX, TScaleType::stHor), x.SBeg, x.SEnd);
  P.DefUserScale(2, ScaleTypes(logY, TScaleType::stVert), y.SBeg, y.SEnd);
  return true;
}

}  // namespace

bool MapBodePanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel, bool amplitude) {
  const bool logFreq = model.ScFreq.Mode != TScaleMode::scLin;
  const bool logY = amplitude && model.ScAmpl.Mode == TScaleMode::scLog;
  return MapPanel(P, panel, model.ScFreq, logFreq, amplitude ? model.ScAmpl : model.ScPhase, logY);
}

bool MapLocusPanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel) {
  return MapPanel(P, panel, model.ScReal, false, model.ScImag, false);
}

double AmplitudeValue(const TCircuitModel& model, double gain) {
  return model.ScAmpl.Mode == TScaleMode::scdB ? ToDecibel(gain) : gain;
}
