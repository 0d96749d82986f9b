#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"

// The noise sources of a circuit, all uncorrelated: the thermal noise of every resistor and an
// OP's input voltage noise e_n (in series with its + input) and input current noise i_n (one
// source into each input). Coils and capacitors are noiseless.

constexpr double kBoltzmann = 1.380649E-23;  // J/K
constexpr double kZeroCelsius = 273.15;      // K

// 4kT in W/Hz at a temperature in °C: a resistor R has the current noise 4kT/R in A²/Hz.
double FourKT(double celsius);

enum class TNoiseKind : uint8_t { Resistor, OpVoltage, OpCurrentP, OpCurrentN };

struct TNoiseSource {
  int Part = 0;  // 1-based
  TNoiseKind Kind = TNoiseKind::Resistor;

  bool operator==(const TNoiseSource&) const = default;
};

// Every source in part order: each resistor between two nodes, then an OP's e_n, i_n at the +
// and i_n at the − input where the OP has them.
std::vector<TNoiseSource> NoiseSources(const TCircuitState& circuit);

// The source's name in tables and files: "R1", "OP1 e_n", "OP1 i_n+", "OP1 i_n-".
std::string NoiseSourceName(const TCircuitState& circuit, const TNoiseSource& source);
