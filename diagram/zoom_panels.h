#pragma once

#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_page.h"

// The panels of a page that the mouse zooms and pans: where each lies and which of the circuit's
// ranges its axes show. A page added later joins by listing its panels here.

// One axis of a panel: the circuit's range it shows (none for one that is always fitted, as the
// group delay is) and its ends as drawn.
struct TZoomAxis {
  TScale TCircuitState::*scale = nullptr;
  double from = 0, to = 0;
  bool logarithmic = false;
  bool automatic = false;  // the range has an automatic choice (the frequency has none)

  // The value at a fraction of the axis (0 its start, 1 its end), linear or logarithmic.
  double At(double fraction) const;
};

struct TZoomPanel {
  TPanelFrame frame;
  TZoomAxis x, y;  // across and up
};

// The panels of a page of the given kind, laid out on the plot field, with the model's ranges as
// drawn.
std::vector<TZoomPanel> ZoomPanels(const TCircuitModel& model, TDiagramKind kind,
                                   const TFRect& plotField);
