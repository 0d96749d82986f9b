#pragma once

#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "plot/winplot.h"

// Frequency marks on the locus curves: a small dot at the point of each marked frequency with
// its text beside it ("1,0k Hz"), so that the curve can be read for frequency as well.

struct TFrequencyMark {
  double F;          // Hz
  std::string Text;  // in the number settings, with "Hz"
};

// The frequencies marked on a sweep from `first` to `last` Hz, rising: every decade when a
// logarithmic sweep holds at least two, else the round values an axis over the sweep would label
// (a few, at most six). Frequencies of 0 Hz or below have no point on the curve and are left out.
std::vector<TFrequencyMark> FrequencyMarks(double first, double last, bool logarithmic);

// Draws the marks on the curves of the first `outputs` outputs of a locus panel, on a plot object
// whose scales 1 and 2 map the real and the imaginary part. `circuit` is the circuit as
// calculated, with its results: the marked frequencies come from its sweep, and each point is
// computed exactly from its transfer function, not read off the sweep. Marks outside the panel,
// at a frequency where the circuit cannot be solved, or whose text would run into the text of a
// mark drawn before are left out, as are marks that would lie on any of the `taken` boxes (the
// page's texts and the legend); the circuit's own curves are marked first.
void DrawFrequencyMarks(TPlot& P, const TCircuitModel& circuit, int outputs,
                        const TPanelFrame& panel, std::vector<TFRect> taken);
