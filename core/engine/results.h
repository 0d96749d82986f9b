#pragma once

#include "core/model/circuit_model.h"

// From the solved node voltages to the curves and scales that the diagrams show.

// Phase in degrees and magnitude of each point of a curve from its real and imaginary part. The
// phase runs on across the negative real axis without a jump of 360° (it may pass far beyond
// ±180°) and is always the angle of H modulo 360°: a jump into the opposite quadrant follows the
// principal difference of the two angles. A point on the imaginary axis has ±90°, a point with
// H = 0 the phase 0.
void PhaseAndMagnitude(const TFreqData& real, const TFreqData& imag, int npkt, TFreqData& phase,
                       TFreqData& ampl);

// |re + j·im| as the magnitude curve has it. Raises EFloatError when it exceeds the range of a
// double.
double Magnitude(double re, double im);

// DMin and DMax of Data[0..npkt]; the maximum search starts at the smallest positive double, so
// DMax never drops below it.
void CurveMinMax(TFreqData& curve, int npkt);

// Fits SBeg and SEnd of a scale whose Auto is set to the curves of the given variants and
// outputs: 5 % of the span added on each side (linear), or half the smallest to twice the
// largest value (logarithmic, and decibel from these). A linear span of at most a millionth of
// the values' size (the larger of their own and `size`) is taken as one value with at least ±0.5
// around it: `size` is what the values are measured against, where their own size says too little
// (a half turn for a phase near 0°, the largest magnitude for a real or imaginary part).
void AutoScale(TScale& scale, const TDataMatrix& matrix, int variants, int outputs,
               double size = 0);

// 20·log10(x) for x > 0, otherwise the floor of −200 dB.
double ToDecibel(double x);
