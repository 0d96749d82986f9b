#pragma once

#include "core/model/circuit_model.h"
#include "core/model/circuit_roots.h"

// The group delay τ = −dφ/dω, exact from the pole-zero form: each root r adds Re r/|jω − r|² as a
// zero and takes it away as a pole (for the RC low-pass RC/(1 + (ωRC)²)).

// τ in s at f Hz.
double GroupDelay(const TOutputRoots& roots, double f);

// τ of output `output` (1-based) of a variant at f Hz; NaN when the variant has no roots or the
// output is 0 everywhere, so that it has no phase.
double OutputDelay(const TVariantRoots& roots, int output, double f);

// The Delay curves of a calculated variant from its Roots, at every point of Freq. A variant
// without roots, or an output that is 0 everywhere, has no delay: its points are NaN. DMin and
// DMax are the extremes of the finite points (NaN when there are none).
void DelayCurves(TCircuitModel& model, int variant);

// ScDelay fitted to the Delay curves of every variant and output, always as an automatic linear
// scale (5 % added on each side); −1 to 1 when no curve has a finite point.
void DelayScale(TCircuitModel& model);
