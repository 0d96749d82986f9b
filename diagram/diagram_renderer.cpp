#include "diagram/diagram_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "core/analysis/tolerance_band.h"
#include "core/base/program_info.h"
#include "core/engine/results.h"
#include "core/model/number_utils.h"
#include "diagram/curve_colors.h"
#include "diagram/diagram_legend.h"
#include "diagram/locus_marks.h"
#include "diagram/page_markers.h"
#include "diagram/panel_scales.h"

namespace {

constexpr TColor kBlack = 0;

// Clip frame coordinates: the frame is the square from −1 to 1. A value on a scale end maps onto
// the frame only within rounding (−1.0000000000000002), and still counts as inside; the tolerance
// is far below a device unit.
constexpr double kFrameTolerance = 1e-9;
bool Inside(TFPoint n) {
  return std::fabs(n.X) <= 1 + kFrameTolerance && std::fabs(n.Y) <= 1 + kFrameTolerance;
}

double Sign(double v) { return SignTransfer(1, v); }

// Where the step between an outside and an inside point crosses the frame, on the side the
// outside point lies beyond most (d is the step's direction).
TFPoint EdgePoint(TFPoint outside, TFPoint inside, TFPoint d) {
  if (std::fabs(outside.X) > std::fabs(outside.Y)) {
    const double ex = Sign(outside.X);
    return {ex, (ex - inside.X) * d.Y / d.X + inside.Y};
  }
  const double ey = Sign(outside.Y);
  return {(ey - inside.Y) * d.X / d.Y + inside.X, ey};
}

// Whether the scales could place a point (not a value that is not positive on a logarithmic
// scale, nor one that is not finite).
bool Placed(TFPoint at) { return std::isfinite(at.X) && std::isfinite(at.Y); }

// Where the locus axes carry their labels, out to the ticks on the other side. The labels of the
// real axis and the unit below its end ("Realteil") lie in a band of known height; those of the
// imaginary axis may be of any width, so the whole side of it that carries them is kept free.
std::vector<TFRect> LabelAreas(const TLocusLayout& l, double PxR, double PyI, const TAxis& axis) {
  constexpr double kFar = 1e6;
  constexpr double kRealLabelRows = 3.2;  // the unit's baseline 1.8 label heights down, and its ink
  const double band = kRealLabelRows * axis.TSz;
  const TFRect imaginary = l.sR.Has(TAxisStyle::asRight)
                               ? TFRect{PxR - axis.XG, kFar, kFar, -kFar}
                               : TFRect{-kFar, kFar, PxR + axis.XG, -kFar};
  const TFRect real = l.sI.Has(TAxisStyle::asTop)
                          ? TFRect{-kFar, PyI + band, kFar, PyI - axis.XG}
                          : TFRect{-kFar, PyI + axis.XG, kFar, PyI - band};
  return {imaginary, real};
}

const char* PanelTitle(TBodePanel panel) {
  switch (panel) {
    case TBodePanel::Amplitude: return "Amplitude";
    case TBodePanel::Delay: return "Gruppenlaufzeit/s";
    case TBodePanel::Phase: break;
  }
  return "Phase";
}

// The value a Bode panel places for point k of a curve.
double PanelValue(const TCircuitModel& m, TBodePanel panel, int curve, int k) {
  switch (panel) {
    case TBodePanel::Amplitude: return AmplitudeValue(m, m.Ampl[curve].Data[k]);
    case TBodePanel::Delay: return m.Delay[curve].Data[k];
    case TBodePanel::Phase: break;
  }
  return m.Phase[curve].Data[k];
}

// In place of the axes and curves of a panel whose ranges cannot all be drawn: one line for each
// that cannot, in the panel's middle.
void DrawUnmappable(TPlot& P, const TPanelFrame& panel, const std::array<TPanelRange, 2>& ranges) {
  const double tsz = P.AxisProperties.TSz;
  P.SetTextHeight(tsz);
  double y = panel.y0 + panel.h / 2;
  for (const TPanelRange& r : ranges) {
    if (Mappable(r)) continue;
    P.PlotColStr((panel.xl + panel.xr) / 2, y, UnmappableText(r), false, 5, kBlack);
    y -= 1.5 * tsz;
  }
}

// Returns the boxes of the axes' labels.
std::vector<TFRect> DrawAxes(TPlot& P, double xPos, double yPos, TAxisStyles xStyle,
                             TAxisStyles yStyle) {
  std::vector<TFRect> labels;
  for (const auto& [n, pos, style] : {std::tuple{1, yPos, xStyle}, {2, xPos, yStyle}}) {
    const double g = P.GetGrid(n);
    if (const auto box = P.PlotColAxis(n, pos, g, P.GetFGrid(n, g), style, kBlack)) {
      labels.push_back(*box);
    }
  }
  return labels;
}

}  // namespace

TDiagramRenderer::TDiagramRenderer(const TCircuitModel& model, const TDiagramPage& page)
    : model_(model), page_(page) {}

void TDiagramRenderer::DrawDiagram(TPlot& P) {
  if (page_.Kind != TDiagramKind::dkLocus) {
    DrawBackground(P);
    DrawCurves(P);
    return;
  }
  P.StartPlot(true, 15);
  DrawHeaderAndFooter(P);
  DrawLocus(P);
  P.EndPlot();
}

void TDiagramRenderer::DrawBackground(TPlot& P) {
  P.StartPlot(true, 15);
  DrawHeaderAndFooter(P);
  const TBodeLayout layout = BodeLayout(P.PlotField);
  DrawBodeFrame(P, layout.Amplitude, TBodePanel::Amplitude);
  DrawBodeFrame(P, layout.Phase, LowerPanel(page_.Kind));
  P.EndPlot();
}

void TDiagramRenderer::DrawCurves(TPlot& P) {
  DrawPanelCurves(P, false);
  DrawPanelCurves(P, true);
}

void TDiagramRenderer::DrawPanelCurves(TPlot& P, bool lower) {
  const TBodeLayout layout = BodeLayout(P.PlotField);
  if (lower) {
    DrawBodeCurves(P, layout.Phase, LowerPanel(page_.Kind));
  } else {
    DrawBodeCurves(P, layout.Amplitude, TBodePanel::Amplitude);
  }
  P.EndPlot();
}

TBackgroundKey BackgroundKey(const TCircuitModel& model, const TDiagramPage& page) {
  return {page.Kind,    page.SchName,  page.Description, page.Date,
          model.ScFreq, model.ScAmpl,  model.ScPhase,    model.ScDelay,
          model.ScReal, model.ScImag,
          page.Markers != nullptr && page.Curves ? page.Markers->Lines
                                                 : std::vector<std::string>{}};
}

void TDiagramRenderer::DrawHeaderAndFooter(TPlot& P) {
  const TFRect& f = P.PlotField;
  P.SetTextHeight(0.5);
  P.PlotColStr(f.Left + 0.5, f.Top, page_.Description, true, 6, kBlack);
  P.SetTextHeight(0.3);
  P.PlotColStr(f.Left + 0.2, f.Bottom + 0.25, VersionName(2), true, 1, kBlack);
  const std::string file = std::filesystem::path(page_.SchName).filename().string();
  P.PlotColStr(f.Right - 0.2, f.Bottom + 0.25, file + " (" + page_.Date + ")", false, 7, kBlack);
  if (page_.Markers != nullptr && page_.Curves) DrawMarkerLines(P, *page_.Markers);
}

void TDiagramRenderer::DrawBodeFrame(TPlot& P, const TPanelFrame& frame, TBodePanel panel) {
  const double tsz = P.AxisProperties.TSz;
  P.SetTextHeight(tsz);
  DrawPanelTitle(P, P.PlotField.Left + 0.2, frame.y0 + frame.h + 0.4, PanelTitle(panel), frame.xr,
                 frame.y0 - 1.8 * tsz, "f/Hz");

  // A range that cannot be mapped is named rather than drawn as nonsense.
  if (!MapBodePanel(P, model_, frame, panel)) {
    DrawUnmappable(P, frame, BodeRanges(model_, panel));
    return;
  }
  DrawAxes(P, frame.xl, frame.y0, {TAxisStyle::asGrid, TAxisStyle::asPrefix, TAxisStyle::asBottom},
           {TAxisStyle::asGrid, TAxisStyle::asPrefix, TAxisStyle::asLeft});
}

void TDiagramRenderer::DrawBodeCurves(TPlot& P, const TPanelFrame& frame, TBodePanel panel) {
  if (!MapBodePanel(P, model_, frame, panel)) return;
  P.SetTextHeight(P.AxisProperties.TSz);
  SetClipFrame(frame.xl, frame.y0, frame.xr, frame.y0 + frame.h);
  // Every curve has the same frequencies: their places across are found once.
  std::vector<double> across(LastPoint() + 1);
  for (int k = 0; k <= LastPoint(); ++k) across[k] = P.UserScale(1, model_.Freq[k]);
  const auto point = [&](int curve, int k) {
    return TFPoint{across[k], P.UserScale(2, PanelValue(model_, panel, curve, k))};
  };
  DrawBandShades(P, frame, panel);
  for (int o = 1; o <= CurveOutputs(); ++o) {
    DrawOutputCurves(P, o, point);
    P.SetLineStyle(0);
  }
  DrawWorstCaseLines(P, panel);
  if (panel == TBodePanel::Amplitude) DrawLegend(P, frame, {}, point);
  if (page_.Markers != nullptr && page_.Curves) {
    DrawBodeMarkers(P, model_, frame, panel, *page_.Markers);
  }
}

void TDiagramRenderer::DrawLocus(TPlot& P) {
  const TScale& re = model_.ScReal;
  const TScale& im = model_.ScImag;
  const TLocusLayout l = LocusLayout(P.PlotField, re, im);
  const TPanelFrame& p = l.Panel;
  if (!MapLocusPanel(P, model_, p)) {
    DrawUnmappable(P, p, LocusRanges(model_));
    return;
  }
  SetClipFrame(p.xl, p.y0, p.xr, p.y0 + p.h);
  const double PyI = P.UserScale(2, l.yI);
  const double PxR = P.UserScale(1, l.xR);
  const TAxisStyles grid{TAxisStyle::asGrid, TAxisStyle::asPrefix};
  const std::vector<TFRect> labels = DrawAxes(P, PxR, PyI, grid + l.sR, grid + l.sI);

  const double tsz = P.AxisProperties.TSz;
  P.SetTextHeight(tsz);
  std::vector<TFRect> texts =
      DrawPanelTitle(P, PxR - 1.0, l.TitleY, "Imaginärteil", p.xr, PyI - 1.8 * tsz, "Realteil");
  texts.insert(texts.end(), labels.begin(), labels.end());
  const auto point = [&](int curve, int k) {
    return TFPoint{P.UserScale(1, model_.Real[curve].Data[k]),
                   P.UserScale(2, model_.Imag[curve].Data[k])};
  };
  for (int o = 1; o <= CurveOutputs(); ++o) DrawOutputCurves(P, o, point);
  P.SetLineStyle(0);
  // The marks go round the legend, which would hide them.
  if (const auto legend = DrawLegend(P, p, LabelAreas(l, PxR, PyI, P.AxisProperties), point)) {
    texts.push_back(*legend);
  }
  if (model_.FreqMarks) {
    DrawFrequencyMarks(P, page_.Circuit ? *page_.Circuit : model_, CurveOutputs(), p, texts);
  }
  if (page_.Markers != nullptr && page_.Curves) DrawLocusMarkers(P, p, *page_.Markers);
}

std::vector<TFRect> TDiagramRenderer::DrawPanelTitle(TPlot& P, double x, double y,
                                                     const char* title, double unitX,
                                                     double unitY, const char* unit) {
  P.PlotColStr(x, y, title, true, 1, kBlack);
  P.PlotColStr(unitX, unitY, unit, true, 9, kBlack);
  return {P.TextBox(x, y, title, 1), P.TextBox(unitX, unitY, unit, 9)};
}

int TDiagramRenderer::CurveOutputs() const {
  return page_.Curves ? std::min(model_.ONodeCount, kMaxOutputs) : 0;
}

int TDiagramRenderer::Variants() const { return std::clamp(model_.VarCount, 0, kMaxVarValues) + 1; }

int TDiagramRenderer::LastPoint() const { return std::clamp(model_.NPkt, 0, kNPkt); }

void TDiagramRenderer::SetCurveLine(TPlot& P, int variant, int output) {
  const bool fixed = variant == 1;
  P.SetLineStyle(fixed ? model_.CvFixStyle : model_.CvVarStyle);
  P.SetPenColor(CurveColor(model_, variant, output));
  P.SetLineWidth(fixed ? model_.CvFixWidth : model_.CvVarWidth);
}

template <typename PointFn>
void TDiagramRenderer::DrawOutputCurves(TPlot& P, int output, PointFn point) {
  const int npkt = LastPoint();
  for (int v = Variants(); v >= 1; --v) {
    SetCurveLine(P, v, output);
    const int curve = CurveIndex(v, output);
    int m = 3;
    for (int k = 0; k <= npkt; ++k) {
      const TFPoint at = point(curve, k);
      // A value the scale cannot place breaks the curve instead of drawing to nowhere.
      if (!Placed(at)) {
        m = 3;
        continue;
      }
      ClipPlot(P, m, at.X, at.Y);
      m = 2;
    }
  }
}

template <typename PointFn>
std::optional<TFRect> TDiagramRenderer::DrawLegend(TPlot& P, const TPanelFrame& panel,
                                                   const std::vector<TFRect>& keepOut,
                                                   PointFn point) {
  const int outputs = CurveOutputs();
  if (!page_.Legend || outputs == 0) return std::nullopt;
  const auto covered = [&](const TFRect& box) {
    int count = 0;
    for (int o = 1; o <= outputs; ++o) {
      for (int v = 1; v <= Variants(); ++v) {
        for (int k = 0; k <= LastPoint(); ++k) {
          const TFPoint at = point(CurveIndex(v, o), k);
          if (Placed(at) && at.X >= box.Left &&
              at.X <= box.Right && at.Y >= box.Bottom && at.Y <= box.Top) {
            ++count;
          }
        }
      }
    }
    return count;
  };
  const bool band = page_.Band != nullptr && page_.Kind != TDiagramKind::dkLocus;
  return TDiagramLegend(model_, outputs, band ? page_.Band->Used : 0)
      .Draw(P, panel, keepOut, covered);
}

void TDiagramRenderer::SetClipFrame(double x1, double y1, double x2, double y2) {
  cx_ = (x1 + x2) / 2;
  cy_ = (y1 + y2) / 2;
  hw_ = (x2 - x1) / 2;
  hh_ = (y2 - y1) / 2;
  px_ = x1;
  py_ = y1;
}

void TDiagramRenderer::ClipPlot(TPlot& P, int PenMode, double x, double y) {
  if (PenMode != 2) {
    P.CPlot(x, y, 3, 0);
  } else {
    const TFPoint n{(x - cx_) / hw_, (y - cy_) / hh_};
    const TFPoint q{(px_ - cx_) / hw_, (py_ - cy_) / hh_};
    const TFPoint d{n.X - q.X, n.Y - q.Y};
    const bool nIn = Inside(n), qIn = Inside(q);
    if (nIn && qIn) {
      P.CPlot(x, y, 2, 0);
    } else if (nIn) {
      const TFPoint e = EdgePoint(q, n, d);
      P.CPlot(e.X * hw_ + cx_, e.Y * hh_ + cy_, 3, 0);
      P.CPlot(x, y, 2, 0);
    } else if (qIn) {
      const TFPoint e = EdgePoint(n, q, d);
      P.CPlot(e.X * hw_ + cx_, e.Y * hh_ + cy_, 2, 0);
    }
  }
  px_ = x;
  py_ = y;
}
