/*
 * Collects the noise sources of a circuit in one pass over its parts and provides their names and
 * the factor 4kT. A source holds just a part index and a kind, so it has to be used with the
 * circuit it was taken from.
 */
#include "core/analysis/noise_sources.h"

double FourKT(double celsius) { return 4 * kBoltzmann * (kZeroCelsius + celsius); }

std::vector<TNoiseSource> NoiseSources(const TCircuitState& circuit) {
  std::vector<TNoiseSource> sources;
  for (int i = 1; i <= circuit.PartCount; ++i) {
    const TPart& part = circuit.Parts[i];
    // With both ends on one node, the noise current would return to where it enters and have no
    // effect.
    if (part.Typ == TPartType::ptR && part.KnP != part.KnN) {
      sources.push_back({i, TNoiseKind::Resistor});
    } else if (part.Typ == TPartType::ptOP) {
      if (part.NoiseVoltage > 0) sources.push_back({i, TNoiseKind::OpVoltage});
      if (part.NoiseCurrent > 0) {
        sources.push_back({i, TNoiseKind::OpCurrentP});
        sources.push_back({i, TNoiseKind::OpCurrentN});
      }
    }
  }
  return sources;
}

std::string NoiseSourceName(const TCircuitState& circuit, const TNoiseSource& source) {
  const std::string part = PartName(circuit.Parts[source.Part]);
  switch (source.Kind) {
    case TNoiseKind::Resistor: return part;
    case TNoiseKind::OpVoltage: return part + " e_n";
    case TNoiseKind::OpCurrentP: return part + " i_n+";
    case TNoiseKind::OpCurrentN: return part + " i_n-";
  }
  return part;
}
