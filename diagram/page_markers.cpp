/*
 * Passes each marker's values through the plot object's user scales 1 and 2 and draws a square
 * with its name at the resulting point. The two panel functions need these scales mapped for their
 * panel beforehand; the marker lines are placed from the plot field alone. Text height, and for
 * the squares also pen and line width, stay changed on the plot object afterwards.
 */
#include "diagram/page_markers.h"

#include <cmath>

namespace {

constexpr TColor kMarkerColor = 0;  // black: it reads on every curve colour and in grey print
constexpr double kHalf = 0.09;      // half the square's side, cm
constexpr double kLineHeight = 0.27;

// Points on the panel's edge count as inside; a scaled value that is not finite counts as outside.
bool Inside(const TPanelFrame& f, TFPoint at) {
  return std::isfinite(at.X) && std::isfinite(at.Y) && at.X >= f.xl && at.X <= f.xr &&
         at.Y >= f.y0 && at.Y <= f.y0 + f.h;
}

// Only the centre is tested, so a square at the edge may reach 0.09 cm beyond the panel.
void DrawMarker(TPlot& P, const TPanelFrame& frame, TFPoint at, const std::string& name) {
  if (!Inside(frame, at)) return;
  P.SetLineStyle(kLineSolid);
  P.SetPenColor(kMarkerColor);
  P.SetLineWidth(3);
  P.MoveA(at.X - kHalf, at.Y - kHalf);
  P.DrawA(at.X + kHalf, at.Y - kHalf);
  P.DrawA(at.X + kHalf, at.Y + kHalf);
  P.DrawA(at.X - kHalf, at.Y + kHalf);
  P.DrawA(at.X - kHalf, at.Y - kHalf);
  P.SetTextHeight(kLineHeight);
  P.PlotColStr(at.X + 1.5 * kHalf, at.Y + 1.5 * kHalf, name, false, 3, kMarkerColor);
}

// The amplitude must go through AmplitudeValue to fit the axis: on a dB scale a gain of 10 is
// placed at 20.
double PanelValue(const TCircuitModel& model, TBodePanel panel, const TPageMarker& m) {
  switch (panel) {
    case TBodePanel::Amplitude: return AmplitudeValue(model, std::abs(m.H));
    case TBodePanel::Delay: return m.Delay;
    case TBodePanel::Phase: break;
  }
  return m.Phase;
}

}  // namespace

void DrawBodeMarkers(TPlot& P, const TCircuitModel& model, const TPanelFrame& frame,
                     TBodePanel panel, const TPageMarkers& markers) {
  for (const TPageMarker& m : markers.Points) {
    DrawMarker(P, frame, {P.UserScale(1, m.F), P.UserScale(2, PanelValue(model, panel, m))},
               m.Name);
  }
}

void DrawLocusMarkers(TPlot& P, const TPanelFrame& frame, const TPageMarkers& markers) {
  for (const TPageMarker& m : markers.Points) {
    DrawMarker(P, frame, {P.UserScale(1, m.H.real()), P.UserScale(2, m.H.imag())}, m.Name);
  }
}

void DrawMarkerLines(TPlot& P, const TPageMarkers& markers) {
  const TFRect& f = P.PlotField;
  P.SetTextHeight(kLineHeight);
  // Baselines from one line's height below the field's top, right-aligned.
  double y = f.Top - kLineHeight;
  for (const std::string& line : markers.Lines) {
    P.PlotColStr(f.Right - 0.25, y, line, false, 9, kMarkerColor);
    y -= 1.2 * kLineHeight;
  }
}
