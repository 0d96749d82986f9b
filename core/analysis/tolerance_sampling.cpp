/*
 * Draws the part values of a numbered sample reproducibly. DrawSample starts a generator from the
 * seed and the sample number, then scales each nominal value by a random share of the tolerance
 * that PartTolerance picks. No state outlives a call, so samples can be drawn in any order.
 */
#include "core/analysis/tolerance_sampling.h"

namespace {

constexpr uint64_t kGamma = 0x9E3779B97F4A7C15u;

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A value of 100 with 5 % and u = −0.5 becomes 100 · 0.975 = 97.5.
double Scaled(double value, double tol, double u) { return value * (1 + tol / 100 * u); }

double TypeDefault(const TToleranceSettings& s, TPartType typ) {
  switch (typ) {
    case TPartType::ptR: return s.R;
    case TPartType::ptL: return s.L;
    case TPartType::ptC: return s.C;
    case TPartType::ptOP: return s.Gain;
  }
  return 0;
}

}  // namespace

double PartTolerance(const TCircuitState& circuit, const TPart& part, bool freq) {
  const double own = freq ? part.FreqTol : part.Tol;
  // A negative tolerance stands for the circuit's default; 0 counts as the part's own.
  if (own >= 0) return own;
  return freq ? circuit.Tolerances.CoFreq : TypeDefault(circuit.Tolerances, part.Typ);
}

// The starting state is a hash of both numbers: plain successive states would make one sample's
// stream the next one's shifted by a draw.
TSampleRandom::TSampleRandom(uint64_t seed, uint64_t sample)
    : state_(Mix(Mix(seed) ^ (sample * kGamma + 1))) {}

double TSampleRandom::Next() {
  state_ += kGamma;
  const uint64_t bits = Mix(state_) >> 11;  // 53 bits
  // Scaling 53 bits by 2^−52 gives [0, 2) without rounding.
  return static_cast<double>(bits) * 0x1p-52 - 1;
}

void DrawSample(const TCircuitState& circuit, uint64_t seed, uint64_t k, TPartArr& parts) {
  TSampleRandom random(seed, k);
  for (int i = 1; i <= circuit.PartCount; ++i) {
    const TPart& part = circuit.Parts[i];
    parts[i].Value = Scaled(part.Value, PartTolerance(circuit, part), random.Next());
    if (part.Typ != TPartType::ptOP) continue;
    parts[i].Freq = Scaled(part.Freq, PartTolerance(circuit, part, true), random.Next());
  }
}
