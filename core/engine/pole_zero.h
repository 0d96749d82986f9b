#pragma once

#include <optional>
#include <string>

#include "core/engine/network.h"
#include "core/model/circuit_model.h"
#include "core/model/circuit_roots.h"

class TNetworkSolver;

// Poles, zeros and gain of the transfer functions of one variant, from the network equations in
// the complex frequency (core/network_pencil.h): the poles are the finite roots of the equations'
// determinant, the zeros of an output those of the equations with that output held at 0 and the
// input voltage free. A pole and a zero of an output that coincide (a part of the circuit the
// output does not see) cancel and are left out of that output's lists. K follows from H computed
// at a frequency away from every root. Roots are sorted by size, then real and imaginary part.

// Each root found by the eigenvalues is refined on the equations themselves (core/
// eigen_refinement.h), and K is computed with the same solver.
//
// solver: prepared for the variant's network (it is used for factorisations of its own). Not
// Valid when the equations have no unique solution (their determinant vanishes at every
// frequency, within rounding).
TVariantRoots AnalyseNetwork(TNetworkSolver& solver);

// The same for a variant of the model, whose network it sets up; not Valid where the calculation
// would fail (node rules, a variant the model has not got, an arithmetic fault).
TVariantRoots AnalyseVariant(const TCircuitModel& model, int variant);

// K·∏(jω − z)/∏(jω − p) at ω = 2πf.
std::complex<double> PoleZeroResponse(const TOutputRoots& roots, double f);

// |s|/2π in Hz: the natural frequency f0 of a complex root, the corner frequency of a real one.
double RootFrequency(TRoot s);
// Q = |s|/(2·|Re s|) of a complex root (infinite on the imaginary axis).
double RootQuality(TRoot s);

// Whether a pole of the variant lies in the right half-plane beyond rounding: its real part above
// 1E-9 of the size of the variant's largest pole.
bool InRightHalfPlane(const TVariantRoots& roots, TRoot pole);

// The pole furthest to the right when one lies in the right half-plane: the circuit is then
// unstable. Nothing otherwise.
std::optional<TRoot> UnstablePole(const TVariantRoots& roots);

// The warning after a calculation with a pole in the right half-plane, for the first such
// variant: "Achtung: Schaltung instabil – Pol bei 12,3k Hz, Variante 3" (without the variant when
// there are none). Empty for a stable circuit. The window's status bar and the batch mode show it.
std::string InstabilityWarning(const TCircuitModel& results);
