#pragma once

#include "core/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "plot/winplot.h"

// How a panel of the page places data values: its user field and the user scales 1 (horizontal)
// and 2 (vertical) on a plot object. The page is drawn with them, and the cursor reads the page
// back with them.

// The amplitude or phase panel of the Bode page: frequency across, the amplitude (ratio,
// logarithmic ratio or decibels) or the phase up. False, with nothing set, when a scale cannot be
// mapped: not finite, equal ends, or an end ≤ 0 on a logarithmic scale.
bool MapBodePanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel, bool amplitude);
// The locus panel: real part across, imaginary part up.
bool MapLocusPanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel);

// The value the amplitude panel places for a gain: decibels on a dB scale, else the ratio.
double AmplitudeValue(const TCircuitModel& model, double gain);
