#pragma once

#include <array>
#include <string>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_page.h"
#include "plot/winplot.h"

// How a panel of the page places data values: its user field and the user scales 1 (horizontal)
// and 2 (vertical) on a plot object. The page is drawn with them, and the cursor reads the page
// back with them.

// One range of a panel: its name on the page, its scale, and whether it is logarithmic.
struct TPanelRange {
  const char* name;
  const TScale& scale;
  bool logarithmic;
};

// The panels of the Bode page: amplitude above, phase or group delay below.
enum class TBodePanel { Amplitude, Phase, Delay };

// The lower panel of a Bode page of the given kind.
TBodePanel LowerPanel(TDiagramKind kind);

// The ranges of a panel, across then up: frequency and amplitude (ratio, logarithmic ratio or
// decibels), phase or group delay on the Bode page, real and imaginary part on the locus page.
std::array<TPanelRange, 2> BodeRanges(const TCircuitModel& model, TBodePanel panel);
std::array<TPanelRange, 2> LocusRanges(const TCircuitModel& model);

// Whether the plot object can map a range: finite, distinct ends, and positive ends when
// logarithmic.
bool Mappable(const TPanelRange& range);
// What a panel shows in place of its axes and curves when one of its ranges cannot be mapped.
std::string UnmappableText(const TPanelRange& range);

// A panel of the Bode page. False, with nothing set, when a range cannot be mapped.
bool MapBodePanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& frame, TBodePanel panel);
// The locus panel: real part across, imaginary part up.
bool MapLocusPanel(TPlot& P, const TCircuitModel& model, const TPanelFrame& panel);

// The value the amplitude panel places for a gain: decibels on a dB scale, else the ratio.
double AmplitudeValue(const TCircuitModel& model, double gain);
