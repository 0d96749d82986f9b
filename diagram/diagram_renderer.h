#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_page.h"
#include "diagram/panel_scales.h"
#include "plot/winplot.h"

// What the background of a Bode page (all but its curves and legend) is drawn from besides the
// plot object's field and mapping: while it stays the same, a background drawn before serves.
struct TBackgroundKey {
  TDiagramKind Kind = TDiagramKind::dkBode;
  std::string SchName, Description, Date;
  TScale Freq, Ampl, Phase, Delay, Real, Imag;
  std::vector<std::string> MarkerLines;

  bool operator==(const TBackgroundKey&) const = default;
};

TBackgroundKey BackgroundKey(const TCircuitModel& model, const TDiagramPage& page);

// Draws the whole diagram page of the current results on a plot object whose plot field and
// mapping the caller has set: header, footer, and the Bode page (amplitude above phase) or the
// locus page; the Bode page's lower panel shows the phase or the group delay, as the page's kind
// says. It only reads the model. Curve steps are mapped and clipped one by one.
class TDiagramRenderer {
 public:
  TDiagramRenderer(const TCircuitModel& model, const TDiagramPage& page);

  void DrawDiagram(TPlot& P);
  // A Bode page in two layers, which DrawDiagram draws one after the other: the background
  // (header, footer, panel titles, axes and grid), then the curves with the legend on top of it.
  void DrawBackground(TPlot& P);
  void DrawCurves(TPlot& P);
  // The curves of one panel, the upper or the lower; nothing of them lies outside its frame but
  // the ink of the lines at its edges.
  void DrawPanelCurves(TPlot& P, bool lower);

  // The clip frame of the panel being drawn, in user coordinates; the previous point starts at
  // its lower-left corner.
  void SetClipFrame(double x1, double y1, double x2, double y2);
  // The curve step from the previous point to (x, y), cut at the clip frame. PenMode 2 draws,
  // anything else moves.
  void ClipPlot(TPlot& P, int PenMode, double x, double y);

 private:
  void DrawHeaderAndFooter(TPlot& P);
  void DrawBodeFrame(TPlot& P, const TPanelFrame& frame, TBodePanel panel);
  void DrawBodeCurves(TPlot& P, const TPanelFrame& frame, TBodePanel panel);
  void DrawLocus(TPlot& P);
  // Returns the boxes of the two texts.
  std::vector<TFRect> DrawPanelTitle(TPlot& P, double x, double y, const char* title,
                                     double unitX, double unitY, const char* unit);
  // The outputs whose curves are drawn: none on a page without curves.
  int CurveOutputs() const;
  // The variants drawn of each output, and the last point of a curve.
  int Variants() const;
  int LastPoint() const;
  void SetCurveLine(TPlot& P, int variant, int output);
  // The tolerance band's shade of every output, and the worst case's thin lines at its edges.
  void DrawBandShades(TPlot& P, const TPanelFrame& frame, TBodePanel panel);
  void DrawWorstCaseLines(TPlot& P, TBodePanel panel);
  // Draws every curve of one output, the circuit's own values last; point(curve, k) gives the
  // place of a data point in user coordinates, and a point the scales cannot place (not finite)
  // breaks the curve.
  template <typename PointFn>
  void DrawOutputCurves(TPlot& P, int output, PointFn point);
  // The legend, when the page asks for one, where it meets no keep-out area and covers the
  // fewest curve points; point as for the curves. Returns its box.
  template <typename PointFn>
  std::optional<TFRect> DrawLegend(TPlot& P, const TPanelFrame& panel, const std::vector<TFRect>& keepOut,
                  PointFn point);

  const TCircuitModel& model_;
  const TDiagramPage& page_;
  double cx_ = 0, cy_ = 0, hw_ = 1, hh_ = 1;
  double px_ = 0, py_ = 0;
};
