#pragma once

#include "core/model/circuit_model.h"

struct TToleranceBand;

// The linear worst case of the first variant of the calculated model: at every frequency the
// derivatives of each output's H with respect to the logarithm of every part value (and of every
// OP's f(g)) from the network solution and its adjoint, and from them
// nominal ± Σ |∂|H|/∂x|·tol·x and nominal ± Σ |∂φ/∂x|·tol·x into the band's Low and High curves.
// False (the curves untouched) when a system is singular.
bool WorstCaseBand(const TCircuitModel& model, TToleranceBand& band);
