#pragma once

#include "core/model/circuit_model.h"

// The colours of the curves. With the graded family each variable value gets a colour of its
// own: the lightness (CIE L*) rises evenly from the first value to the last, so that the family
// reads in order on screen and stays apart in grey print, while the hue of the output's colour
// for the variable values is kept, so that each output's family stays recognisable beside the
// others.

// The CIE lightness L* (0 black to 100 white) of a colour: what grey print keeps of it.
double Lightness(TColor color);

// The family colour at position t (0 the first value, 1 the last) in the hue of `hue`: lightness
// evenly from dark to light, the chroma of `hue` where the screen's colours reach it.
TColor FamilyColor(TColor hue, double t);

// The pen colour of a curve: the fixed colour of the output for variant 1, the circuit's own
// values; for the others the graded family colour of their value, or the output's single colour
// for the variable values when the family is not graded.
TColor CurveColor(const TCircuitModel& model, int variant, int output);
