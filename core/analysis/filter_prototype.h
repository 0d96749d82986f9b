#pragma once

#include <vector>

#include "core/analysis/filter_request.h"

// The normalised low-pass prototypes, their poles from the closed forms (Butterworth,
// Chebyshev) or from the roots of the reverse Bessel polynomial, and the order a requirement
// needs.

constexpr int kMaxFilterOrder = 10;

// A pole pair of natural frequency W0 and quality Q, or a real pole at −W0 when Q is 0.
struct TPoleSection {
  double W0 = 1;
  double Q = 0;
};

struct TPrototype {
  std::vector<TPoleSection> Sections;  // pairs by rising Q, then the real pole
  double DcDb = 0;  // the attenuation at 0 (Chebyshev of even order: the ripple), else 0
};

// The prototype with its edge at ω = 1: −3 dB (Butterworth, Bessel), the ripple band's edge
// (Chebyshev), −6 dB (Linkwitz-Riley), or the delay 1 at 0 (Bessel by delay). The order must
// suit the approximation (even for Linkwitz-Riley).
TPrototype Prototype(TFilterApproximation approximation, int order, double rippleDb);

// The attenuation in dB at ω below the pass band's maximum.
double Attenuation(const TPrototype& prototype, double w);

// The frequency where the attenuation reaches `db`: the prototype's poles divided by it put that
// attenuation at ω = 1.
double EdgeFrequency(const TPrototype& prototype, double db);
TPrototype Scaled(const TPrototype& prototype, double factor);

// The smallest order of the approximation (2 to 10 in even steps for Linkwitz-Riley) whose
// prototype, its attenuation PassDb at ω = 1, attenuates at least StopDb at stopW; 0 when none
// does. Chebyshev takes PassDb as its ripple.
int RequiredOrder(TFilterApproximation approximation, const TFilterRequirement& requirement,
                  double stopW);
