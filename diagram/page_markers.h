#pragma once

#include <complex>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "diagram/panel_scales.h"
#include "plot/winplot.h"

// The markers set on the curves, as a page draws them: a small square with the marker's letter at
// each marker's point of every panel, and the lines naming their values and differences at the
// top right of the page. The window computes the values; the page only places them.

struct TPageMarker {
  std::string Name;  // "A", "B"
  double F = 0;      // Hz
  std::complex<double> H;
  double Phase = 0;  // degrees, as the curve shows it
  double Delay = 0;  // s; NaN where not known
};

struct TPageMarkers {
  std::vector<TPageMarker> Points;
  std::vector<std::string> Lines;  // the values and differences, one text a line
};

// The markers in a Bode panel whose scales the plot object maps.
void DrawBodeMarkers(TPlot& P, const TCircuitModel& model, const TPanelFrame& frame,
                     TBodePanel panel, const TPageMarkers& markers);
// The markers in the locus panel: at H itself.
void DrawLocusMarkers(TPlot& P, const TPanelFrame& frame, const TPageMarkers& markers);
// The markers' lines at the top right of the plot field.
void DrawMarkerLines(TPlot& P, const TPageMarkers& markers);
