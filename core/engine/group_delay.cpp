/*
 * Evaluates the group delay in closed form from poles and zeros, fills the curves of a variant
 * with it and fits one scale to the curves of all variants. NaN stands for a missing delay
 * throughout. DelayScale relies on the extremes that DelayCurves stores, so the curves have to be
 * filled first.
 */
#include "core/engine/group_delay.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/engine/results.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double DelayTerms(const std::vector<TRoot>& roots, double w) {
  double sum = 0;
  for (const TRoot& r : roots) sum += r.real() / std::norm(TRoot{0, w} - r);
  return sum;
}

void FiniteMinMax(TFreqData& curve, int npkt) {
  curve.DMin = curve.DMax = kNaN;
  // npkt is the last index, not the number of points.
  for (int k = 0; k <= npkt; ++k) {
    const double x = curve.Data[k];
    if (!std::isfinite(x)) continue;
    if (!(x >= curve.DMin)) curve.DMin = x;  // also replaces the NaN of the start
    if (!(x <= curve.DMax)) curve.DMax = x;
  }
}

}  // namespace

double GroupDelay(const TOutputRoots& roots, double f) {
  const double w = 2 * std::numbers::pi * f;
  return DelayTerms(roots.Zeros, w) - DelayTerms(roots.Poles, w);
}

double OutputDelay(const TVariantRoots& roots, int output, double f) {
  // Valid is tested first, so Outputs is not indexed for a variant without roots.
  if (!roots.Valid || roots.Outputs[output - 1].Gain == 0) return kNaN;
  return GroupDelay(roots.Outputs[output - 1], f);
}

void DelayCurves(TCircuitModel& model, int variant) {
  const TVariantRoots& roots = model.Roots[variant - 1];
  for (int o = 1; o <= model.ONodeCount; ++o) {
    TFreqData& curve = model.Delay[CurveIndex(variant, o)];
    for (int k = 0; k <= model.NPkt; ++k) curve.Data[k] = OutputDelay(roots, o, model.Freq[k]);
    FiniteMinMax(curve, model.NPkt);
  }
}

void DelayScale(TCircuitModel& model) {
  const int variants = model.VarCount + 1;
  bool anyFinite = false;
  for (int v = 1; v <= variants; ++v) {
    for (int o = 1; o <= model.ONodeCount; ++o) {
      // DMin is NaN exactly when FiniteMinMax met no finite point, so it alone tells whether a
      // curve can be fitted.
      anyFinite = anyFinite || !std::isnan(model.Delay[CurveIndex(v, o)].DMin);
    }
  }
  model.ScDelay = {true, TScaleMode::scLin, -1, 1};
  // The curves without a finite point have NaN extremes, which the fit passes over.
  if (anyFinite) AutoScale(model.ScDelay, model.Delay, variants, model.ONodeCount);
}
