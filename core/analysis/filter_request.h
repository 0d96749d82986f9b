#pragma once

#include <string>
#include <vector>

#include "core/analysis/value_series.h"
#include "core/model/circuit_model.h"

// What a filter design asks for, and what it gives: the stages with their target and achieved
// natural frequency and quality, and the circuit.

enum class TFilterApproximation : uint8_t {
  Butterworth,
  Chebyshev,      // ripple of RippleDb in the pass band, its edge at fc
  Bessel,         // −3 dB at fc
  BesselDelay,    // the delay at 0 Hz 1/(2π·fc)
  LinkwitzRiley,  // a Butterworth of half the order squared; even orders, −6 dB at fc
};

enum class TFilterKind : uint8_t { LowPass, HighPass, BandPass, BandStop };

enum class TFilterRealisation : uint8_t {
  SallenKey,       // unity gain, equal resistors (low-pass) or capacitors (high-pass)
  SallenKeyEqual,  // equal components, the gain 3 − 1/Q sets Q
  MultipleFeedback,
  Ladder,  // a doubly terminated LC ladder
};

// The order from a requirement instead of a given one: at most PassDb attenuation up to the
// pass-band edge fc, at least StopDb from StopFreq on.
struct TFilterRequirement {
  double PassDb = 3;
  double StopDb = 40;
  double StopFreq = 0;  // Hz; 0: the order is given
};

struct TFilterRequest {
  TFilterApproximation Approximation = TFilterApproximation::Butterworth;
  double RippleDb = 0.5;  // Chebyshev
  TFilterKind Kind = TFilterKind::LowPass;
  int Order = 2;  // 1 to 10; band-pass and band-stop have 2
  TFilterRequirement Requirement;
  double Fc = 1000;  // Hz: the edge of a low- or high-pass, the centre of a band-pass or -stop
  double Q = 1;      // band-pass and band-stop: the quality f0/bandwidth
  TFilterRealisation Realisation = TFilterRealisation::SallenKey;
  TValueSeries Series = TValueSeries::Fine;  // Fine: values as computed
  // The impedance level: the stage's equal resistors, or with StartIsCapacitor its capacitors
  // (their geometric mean where they differ).
  double StartValue = 10E3;
  bool StartIsCapacitor = false;
  double OpGain = 1E7;  // every op-amp's A0 and f(g), the part dialog's defaults
  double OpFg = 20;
};

// One stage of the cascade: a pole pair (Q > 0) or a real pole (Q = 0). A ladder's pole pairs
// are stages without parts of their own after the first, which holds the whole ladder.
struct TFilterStage {
  double TargetF0 = 0;  // Hz
  double TargetQ = 0;
  // From the poles of the built circuit nearest to the target; a pair of real poles gives a Q
  // below 0.5.
  double AchievedF0 = 0;
  double AchievedQ = 0;
  int FirstPart = 1;  // its parts in Circuit.Parts
  int PartCount = 0;
  int OutNode = 0;
};

struct TFilterDesign {
  std::string Error;  // why the request cannot be designed, in German; empty when designed
  int Order = 0;
  std::vector<TFilterStage> Stages;
  TCircuitState Circuit;
  // The largest difference in dB between the circuit's |H| and the ideal filter's, from fc/10 to
  // 10·fc (both held above −100 dB of the pass band, for a notch).
  double DeviationDb = 0;
};
