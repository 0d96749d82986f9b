#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis/tolerance_band.h"
#include "diagram/band_colors.h"
#include "diagram/diagram_renderer.h"

namespace {

constexpr uint16_t kWorstCaseWidth = 1;  // 0.1 mm: thin beside the curves

// The band's lower and upper edge, or the worst case's, in the values the panel places; none for
// the group delay.
struct TBandEdges {
  const TFreqArr* low = nullptr;
  const TFreqArr* high = nullptr;
};

TBandEdges Edges(const TOutputBand& b, TBodePanel panel, bool worstCase) {
  switch (panel) {
    case TBodePanel::Amplitude:
      return worstCase ? TBandEdges{&b.AmplLow, &b.AmplHigh} : TBandEdges{&b.AmplMin, &b.AmplMax};
    case TBodePanel::Phase:
      return worstCase ? TBandEdges{&b.PhaseLow, &b.PhaseHigh}
                       : TBandEdges{&b.PhaseMin, &b.PhaseMax};
    case TBodePanel::Delay: break;
  }
  return {};
}

double Placed(const TCircuitModel& m, TBodePanel panel, double value) {
  return panel == TBodePanel::Amplitude ? AmplitudeValue(m, value) : value;
}

// A point's place in the panel, lo and hi from its band's edges.
struct TBandPoint {
  double x, lo, hi;
  bool placed;
};

}  // namespace

// Each point's stretch from the smallest to the largest value as a rectangle reaching halfway to
// its neighbours, so that the rectangles join into one shade. A rectangle reaches up and down to
// the middle between its edges and the neighbour's as well: where the band jumps from one point
// to the next (a wide band of a phase that turns over), neighbours still overlap, and the shade
// stays closed instead of falling apart into stripes.
void TDiagramRenderer::DrawBandShades(TPlot& P, const TPanelFrame& frame, TBodePanel panel) {
  const TToleranceBand* band = page_.Band;
  if (band == nullptr || band->Used == 0 || band->NPkt != LastPoint()) return;
  const int npkt = LastPoint();
  const double top = frame.y0 + frame.h;
  std::vector<TBandPoint> points(static_cast<std::size_t>(npkt) + 1);
  for (int o = 1; o <= std::min(CurveOutputs(), band->Outputs); ++o) {
    const TBandEdges e = Edges(band->Out[o - 1], panel, false);
    if (e.low == nullptr) return;
    const TColor color = BandColor(model_, o);
    for (int k = 0; k <= npkt; ++k) {
      const double x = P.UserScale(1, model_.Freq[k]);
      const double y1 = P.UserScale(2, Placed(model_, panel, (*e.low)[k]));
      const double y2 = P.UserScale(2, Placed(model_, panel, (*e.high)[k]));
      points[static_cast<std::size_t>(k)] = {x, std::min(y1, y2), std::max(y1, y2),
                                             std::isfinite(x + y1 + y2)};
    }
    for (int k = 0; k <= npkt; ++k) {
      const TBandPoint& p = points[static_cast<std::size_t>(k)];
      if (!p.placed) continue;
      double left = p.x, right = p.x, lo = p.lo, hi = p.hi;
      for (const int n : {k - 1, k + 1}) {
        if (n < 0 || n > npkt) continue;
        const TBandPoint& q = points[static_cast<std::size_t>(n)];
        if (!std::isfinite(q.x)) continue;
        (n < k ? left : right) = (p.x + q.x) / 2;
        if (!q.placed) continue;
        lo = std::min(lo, (p.lo + q.lo) / 2);
        hi = std::max(hi, (p.hi + q.hi) / 2);
      }
      const double x1 = std::max(left, frame.xl), x2 = std::min(right, frame.xr);
      lo = std::max(lo, frame.y0);
      hi = std::min(hi, top);
      if (x1 < x2 && lo <= hi) P.PlotRect(x1, lo, x2, hi, color);
    }
  }
}

void TDiagramRenderer::DrawWorstCaseLines(TPlot& P, TBodePanel panel) {
  const TToleranceBand* band = page_.Band;
  if (band == nullptr || !band->WorstCase || !model_.Tolerances.WorstCase ||
      band->NPkt != LastPoint()) {
    return;
  }
  for (int o = 1; o <= std::min(CurveOutputs(), band->Outputs); ++o) {
    const TBandEdges e = Edges(band->Out[o - 1], panel, true);
    if (e.low == nullptr) return;
    P.SetLineStyle(kLineSolid);
    P.SetPenColor(model_.CvFixColors[o]);
    P.SetLineWidth(kWorstCaseWidth);
    for (const TFreqArr* edge : {e.low, e.high}) {
      int m = 3;
      for (int k = 0; k <= LastPoint(); ++k) {
        const double x = P.UserScale(1, model_.Freq[k]);
        const double y = P.UserScale(2, Placed(model_, panel, (*edge)[k]));
        // A lower edge at or below 0 has no place on a logarithmic or decibel scale: the line
        // breaks there rather than falling to the scale's floor.
        const bool unplaced = panel == TBodePanel::Amplitude && (*edge)[k] <= 0 &&
                              model_.ScAmpl.Mode != TScaleMode::scLin;
        if (unplaced || !std::isfinite(x) || !std::isfinite(y)) {
          m = 3;
          continue;
        }
        ClipPlot(P, m, x, y);
        m = 2;
      }
    }
  }
  P.SetLineStyle(0);
}
