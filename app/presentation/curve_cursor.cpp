/*
 * Finds the curve point under the mouse on a diagram page and words it as status text. Find maps
 * the page's panels with their own scales, picks a variant and output by distance, and fills a hit
 * with H computed at the chosen frequency. The stored samples only limit the frequency, locate the
 * nearest locus segment and settle which turn the phase is on. Variants and outputs count from 1,
 * whereas functions_, Roots and the response vector count from 0. Find and Exact may add
 * evaluators to functions_, so they change the object.
 */
#include "app/presentation/curve_cursor.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/presentation/value_text.h"
#include "core/engine/group_delay.h"
#include "core/engine/network.h"
#include "core/engine/results.h"
#include "core/engine/transfer_function.h"
#include "diagram/panel_scales.h"

namespace {

// A point on a panel's edge still belongs to it: values on a scale end map onto the edge only
// within rounding.
constexpr double kEdge = 1e-9;

bool Contains(const TPanelFrame& p, TFPoint at) {
  return at.X >= p.xl - kEdge && at.X <= p.xr + kEdge && at.Y >= p.y0 - kEdge &&
         at.Y <= p.y0 + p.h + kEdge;
}

// Every mode other than scLin counts as logarithmic.
bool LogFrequency(const TCircuitModel& m) { return m.ScFreq.Mode != TScaleMode::scLin; }

// Distance of p from the segment a–b and the parameter of the nearest point on it.
double SegmentDistance(TFPoint p, TFPoint a, TFPoint b, double& t) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double len2 = dx * dx + dy * dy;
  // The projection of p onto the line, cut to the segment: with a = (0,0), b = (4,0) and p =
  // (1,3), t is 4/16 = 0.25 and the distance 3. Coinciding ends would divide by zero, so t stays 0
  // and the distance is that to a.
  t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

}  // namespace

// Variants() reads results_, so results_ must stay declared before functions_ in the class. The
// pointer must not be null.
TCurveCursor::TCurveCursor(std::shared_ptr<const TCircuitModel> results)
    : results_(std::move(results)), functions_(Variants()) {}

// Defined here because the header only declares TTransferFunction, and unique_ptr needs the
// complete type to delete it.
TCurveCursor::~TCurveCursor() = default;

// The base circuit counts as a variant too, so VarCount = 0 gives 1 and functions_ is never empty.
int TCurveCursor::Variants() const { return std::clamp(results_->VarCount, 0, kMaxVarValues) + 1; }

std::optional<TCursorHit> TCurveCursor::Find(TDiagramKind kind, const TFRect& plotField,
                                             TFPoint mouse) {
  return kind == TDiagramKind::dkLocus ? FindLocus(plotField, mouse)
                                       : FindBode(kind, plotField, mouse);
}

std::optional<TCursorHit> TCurveCursor::FindBode(TDiagramKind kind, const TFRect& plotField,
                                                 TFPoint mouse) {
  const TCircuitModel& m = *results_;
  const TBodeLayout layout = BodeLayout(plotField);
  const bool amplitude = Contains(layout.Amplitude, mouse);
  // The lower panel is only assumed here; the next line rejects a mouse that lies in neither.
  const TPanelFrame& frame = amplitude ? layout.Amplitude : layout.Phase;
  if (!amplitude && !Contains(frame, mouse)) return std::nullopt;
  const TBodePanel panel = amplitude ? TBodePanel::Amplitude : LowerPanel(kind);
  TPlot P;  // places values as the page does
  if (!MapBodePanel(P, m, frame, panel)) return std::nullopt;

  const int npkt = std::clamp(m.NPkt, 0, kNPkt);
  // std::clamp needs its bounds in order, and minmax provides that even for a sweep running
  // downwards. With npkt = 0 both bounds are the single sample.
  const auto [fLow, fHigh] = std::minmax(m.Freq[0], m.Freq[npkt]);
  const double f = std::clamp(P.InvUserScale(1, mouse.X), fLow, fHigh);
  std::optional<TCursorHit> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  std::vector<std::complex<double>> h;
  for (int v = 1; v <= Variants(); ++v) {
    // A variant that cannot be solved at f is passed over; the others can still be hit.
    if (!Evaluate(v, f, h)) continue;
    for (int o = 1; o <= m.ONodeCount; ++o) {
      const double phase = CurvePhase(v, o, f, h[o - 1]);
      const double delay = CurveDelay(v, o, f);
      const double value = panel == TBodePanel::Amplitude ? AmplitudeValue(m, std::abs(h[o - 1]))
                           : panel == TBodePanel::Delay   ? delay
                                                          : phase;
      const TFPoint at{P.UserScale(1, f), P.UserScale(2, value)};
      // A value without a finite place, such as an unknown delay (NaN), drops its curve out of the
      // search.
      if (!std::isfinite(at.X) || !std::isfinite(at.Y) || !Contains(frame, at)) continue;
      // All candidates share the same X, so the height alone decides. On a tie the first one found
      // stays: the lower variant, then the lower output.
      const double distance = std::fabs(at.Y - mouse.Y);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = TCursorHit{v, o, f, h[o - 1], phase, delay, at, frame};
      }
    }
  }
  return best;
}

std::optional<TCursorHit> TCurveCursor::FindLocus(const TFRect& plotField, TFPoint mouse) {
  const TCircuitModel& m = *results_;
  const TPanelFrame panel = LocusLayout(plotField, m.ScReal, m.ScImag).Panel;
  TPlot P;
  if (!Contains(panel, mouse) || !MapLocusPanel(P, m, panel)) return std::nullopt;

  // The nearest of the drawn steps first, then the exact point at the frequency found there.
  struct {
    int v = 0, o = 0, k = 0;
    double t = 0, distance = std::numeric_limits<double>::infinity();
  } near;
  const int npkt = std::clamp(m.NPkt, 0, kNPkt);
  for (int v = 1; v <= Variants(); ++v) {
    for (int o = 1; o <= m.ONodeCount; ++o) {
      const int c = CurveIndex(v, o);
      const auto point = [&](int k) {
        return TFPoint{P.UserScale(1, m.Real[c].Data[k]), P.UserScale(2, m.Imag[c].Data[k])};
      };
      // The npkt segments join npkt + 1 samples, so k + 1 ends at the last sample.
      for (int k = 0; k < npkt; ++k) {
        double t = 0;
        const double d = SegmentDistance(mouse, point(k), point(k + 1), t);
        // A NaN distance fails this comparison, so a segment with an undefined end is never
        // chosen.
        if (d < near.distance) near = {v, o, k, t, d};
      }
    }
  }
  if (near.v == 0) return std::nullopt;
  const double f0 = m.Freq[near.k], f1 = m.Freq[near.k + 1];
  // Interpolates along the sweep's own spacing: halfway between 100 and 1000 Hz is about 316 Hz on
  // a logarithmic scale and 550 Hz on a linear one.
  const double f = LogFrequency(m) && f0 > 0 && f1 > 0 ? f0 * std::pow(f1 / f0, near.t)
                                                       : f0 + near.t * (f1 - f0);
  std::vector<std::complex<double>> h;
  if (!Evaluate(near.v, f, h)) return std::nullopt;
  const std::complex<double> value = h[near.o - 1];
  const TFPoint at{P.UserScale(1, value.real()), P.UserScale(2, value.imag())};
  // The exact point lies on the true curve and not on the drawn chord, so it can fall outside the
  // panel even though the mouse is inside.
  if (!Contains(panel, at)) return std::nullopt;
  return TCursorHit{near.v,  near.o, f, value, CurvePhase(near.v, near.o, f, value),
                    CurveDelay(near.v, near.o, f), at, panel};
}

std::optional<TCursorHit> TCurveCursor::Exact(int variant, int output, double f) {
  std::vector<std::complex<double>> h;
  // The range checks must come before Evaluate, which indexes functions_ with variant - 1
  // unchecked.
  if (variant < 1 || variant > Variants() || output < 1 || output > results_->ONodeCount ||
      !Evaluate(variant, f, h)) {
    return std::nullopt;
  }
  const std::complex<double> value = h[output - 1];
  return TCursorHit{variant, output, f, value, CurvePhase(variant, output, f, value),
                    CurveDelay(variant, output, f), {}, {}};
}

bool TCurveCursor::Evaluate(int variant, double f, std::vector<std::complex<double>>& h) {
  std::unique_ptr<TTransferFunction>& fn = functions_[variant - 1];
  // The evaluator is built on a variant's first use and kept for later mouse moves. On failure h
  // keeps its old content.
  if (!fn) fn = std::make_unique<TTransferFunction>(*results_, variant);
  TResponse values;
  if (!fn->Evaluate(f, values)) return false;
  h.assign(values.begin(), values.end());
  return true;
}

double TCurveCursor::CurvePhase(int variant, int output, double f, std::complex<double> h) const {
  const TCircuitModel& m = *results_;
  const int npkt = std::clamp(m.NPkt, 0, kNPkt);
  int k = 0;
  // Finds the sample nearest to f without relying on the direction of the sweep.
  for (int i = 1; i <= npkt; ++i) {
    if (std::fabs(m.Freq[i] - f) < std::fabs(m.Freq[k] - f)) k = i;
  }
  const double curve = m.Phase[CurveIndex(variant, output)].Data[k];
  const double phase = std::arg(h) * 180 / std::numbers::pi;
  // Adds the whole turns that bring the angle closest to the curve: for 170° computed and -185° on
  // the curve, -355/360 rounds to -1 and the result is -190°.
  return phase + 360 * std::round((curve - phase) / 360);
}

double TCurveCursor::CurveDelay(int variant, int output, double f) const {
  return OutputDelay(results_->Roots[variant - 1], output, f);
}

std::string TCurveCursor::Text(TDiagramKind kind, const TCursorHit& hit) const {
  const TCircuitModel& m = *results_;
  std::string text = "Ausg. " + std::to_string(hit.Output);
  if (HasVariants(m)) {
    text += ", " + PartName(m.Parts[m.VarNdx]) + " = " +
            PrefixValueText(VariantValue(m, m.VarNdx, hit.Variant));
  }
  text += ": f = " + PrefixValueText(hit.F) + " Hz  ";
  if (kind == TDiagramKind::dkLocus) {
    return text + "Re = " + PrefixValueText(hit.H.real()) + "  Im = " + PrefixValueText(hit.H.imag());
  }
  const double magnitude = std::abs(hit.H);
  text += "|H| = " + (m.ScAmpl.Mode == TScaleMode::scdB ? FixedValueText(ToDecibel(magnitude), 3) + " dB"
                                                        : PrefixValueText(magnitude));
  // An unknown delay shows a dash, with the unit still after it.
  if (kind == TDiagramKind::dkBodeDelay) {
    return text + "  \u03C4 = " +
           (std::isnan(hit.Delay) ? std::string("\u2013") : PrefixValueText(hit.Delay)) + " s";
  }
  return text + "  \u03C6 = " + FixedValueText(hit.Phase, 2) + "\u00B0";
}
