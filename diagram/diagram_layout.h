#pragma once

#include "core/model/circuit_model.h"
#include "plot/plot_types.h"

// Where the panels of a diagram page lie, in plot centimetres, from the plot field alone (and,
// for the locus page, the real and imaginary ranges that place its axes). Every panel leaves room
// for its title and labels below the header line.

struct TPanelFrame {
  double xl = 0, xr = 0;  // left and right edge
  double y0 = 0, h = 0;   // lower edge and height
};

struct TBodeLayout {
  TPanelFrame Amplitude;  // the upper panel
  TPanelFrame Phase;
};

struct TLocusLayout {
  TPanelFrame Panel;
  double xR = 0;  // the real value at which the imaginary axis stands
  double yI = 0;  // the imaginary value at which the real axis lies
  TAxisStyles sR;  // style of the real axis
  TAxisStyles sI;  // style of the imaginary axis
  double TitleY = 0;  // baseline of the title "Imaginärteil"
};

TBodeLayout BodeLayout(const TFRect& field);
TLocusLayout LocusLayout(const TFRect& field, const TScale& re, const TScale& im);

// Whether two rectangles (top above bottom) overlap; touching edges do not.
bool RectsMeet(const TFRect& a, const TFRect& b);
