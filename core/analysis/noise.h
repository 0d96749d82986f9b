#pragma once

#include <memory>
#include <vector>

#include "core/analysis/noise_sources.h"
#include "core/model/circuit_model.h"

class TMessageSink;

// The noise of one output of one variant over the sweep of the calculation.
struct TOutputNoise {
  std::vector<double> Density;       // V/√Hz at the output, per frequency point
  std::vector<double> InputDensity;  // Density / |H|: referred to the input; infinite at H = 0
  std::vector<double> Shares;        // each source's density at the output, [s·points + k]
  double Rms = 0;                    // V: the density integrated over the sweep's range
  std::vector<double> SourceRms;     // V: each source's part; their squares add up to Rms²

  double Share(int source, int point) const {
    return Shares[static_cast<std::size_t>(source) * Density.size() + point];
  }
};

struct TNoiseResults {
  std::vector<TNoiseSource> Sources;
  int Outputs = 0;
  std::vector<TOutputNoise> Curves;  // (variant − 1)·Outputs + output − 1

  const TOutputNoise& Curve(int variant, int output) const {
    return Curves[static_cast<std::size_t>((variant - 1) * Outputs + output - 1)];
  }
};

// The integral's estimated error stays below this share of it.
constexpr double kNoiseIntegralAccuracy = 1E-9;

// The noise of every variant and output of a calculated model at the circuit's temperature:
// exact densities at the frequency points from the network's adjoint, and the integral of the
// exact density over the range between the first and the last point, to kNoiseIntegralAccuracy
// (points between the sweep's are solved where the density needs them). Variants run on several
// cores. None, after reporting the calculation error through the sink, when a system is singular;
// overflow raises EFloatError.
std::shared_ptr<const TNoiseResults> CalculateNoise(const TCircuitModel& results,
                                                    TMessageSink& sink);

// One source's part of an output's noise.
struct TNoiseContribution {
  int Source = 0;       // index into TNoiseResults::Sources
  double Rms = 0;       // V over the range
  double Fraction = 0;  // of the output's noise power, 0 … 1
};

// The `count` sources that give most of the output's integrated noise, largest first (the
// earlier source first where two give the same); sources that give none are left out.
std::vector<TNoiseContribution> LargestContributions(const TOutputNoise& curve, int count = 3);
