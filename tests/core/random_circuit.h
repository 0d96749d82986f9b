#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/circuit_model.h"

// Random circuits that meet the node rules and have a unique, well-conditioned solution: every node
// hangs on a tree of resistors reaching node 0 or the input, more resistors, coils and capacitors
// join random node pairs, and OPs work as followers (− input tied to the output). Part values and
// frequencies stay in ranges where no admittance outweighs the others by more than about 1E5, so
// that a double-precision solution is accurate to far better than 1E-9.
class TRandomCircuit {
 public:
  explicit TRandomCircuit(uint64_t seed) : rng_(seed) {}

  std::unique_ptr<TCircuitModel> Next() {
    auto owner = std::make_unique<TCircuitModel>();
    TCircuitModel& model = *owner;
    const int nodes = Uniform(2, 12);
    model.InNode = Uniform(1, nodes);
    for (int k = 1; k <= nodes; ++k) Add(model, Resistor(k, Uniform(0, k - 1)));
    for (int extra = Uniform(0, nodes); extra > 0; --extra) {
      const int a = Uniform(0, nodes);
      const int b = Uniform(0, nodes);
      if (a != b) Add(model, RandomBranch(a, b));
    }
    AddFollowers(model, nodes);
    model.ONodeCount = 0;
    for (int o = Uniform(1, 4); o > 0; --o) {
      model.OutNodes[++model.ONodeCount] = OtherThan(model.InNode, nodes);
    }
    if (Uniform(0, 2) == 0) MakeSomePartVariable(model);
    const double low = LogUniform(10, 1E3);
    model.ScFreq = {true, Uniform(0, 3) == 0 ? TScaleMode::scLin : TScaleMode::scLog, low,
                    std::min(1E5, low * LogUniform(10, 1E4))};
    return owner;
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double LogUniform(double lo, double hi) {
    return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng_));
  }
  int OtherThan(int node, int nodes) {
    int k = node;
    while (k == node) k = Uniform(1, nodes);
    return k;
  }

  TPart Resistor(int a, int b) {
    return {TPartType::ptR, 0, a, b, 0, "", LogUniform(100, 1E4), 20};
  }

  TPart RandomBranch(int a, int b) {
    switch (Uniform(0, 2)) {
      case 0: return Resistor(a, b);
      case 1: return {TPartType::ptL, 0, a, b, 0, "", LogUniform(1E-2, 1), 20};
      default: return {TPartType::ptC, 0, a, b, 0, "", LogUniform(1E-9, 1E-6), 20};
    }
  }

  static void Add(TCircuitModel& model, const TPart& part) {
    if (model.PartCount < kMaxParts) model.Parts[++model.PartCount] = part;
  }

  void AddFollowers(TCircuitModel& model, int nodes) {
    std::vector<bool> driven(nodes + 1, false);
    for (int count = Uniform(0, 2); count > 0 && nodes > 1; --count) {
      const int out = OtherThan(model.InNode, nodes);
      if (driven[out]) continue;
      driven[out] = true;
      Add(model, {TPartType::ptOP, 0, OtherThan(out, nodes), out, out, "", LogUniform(1E3, 1E5),
                  LogUniform(5, 100)});
    }
  }

  void MakeSomePartVariable(TCircuitModel& model) {
    model.VarNdx = Uniform(1, model.PartCount);
    model.NewVarCount = Uniform(1, 5);
    for (int v = 1; v <= model.NewVarCount; ++v) {
      model.VarValues[v] = model.Parts[model.VarNdx].Value * LogUniform(0.1, 10);
    }
  }

  std::mt19937_64 rng_;
};
