#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/model/circuit_model.h"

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
    for (int extra = Uniform(0, nodes); extra > 0; --extra) AddRandomBranch(model, nodes);
    AddFollowers(model, nodes);
    AddOutputs(model, nodes);
    if (Uniform(0, 2) == 0) MakeSomePartVariable(model);
    const double low = LogUniform(10, 1E3);
    model.ScFreq = {true, Uniform(0, 3) == 0 ? TScaleMode::scLin : TScaleMode::scLog, low,
                    std::min(1E5, low * LogUniform(10, 1E4))};
    return owner;
  }

  // A circuit of exactly `parts` parts (5 to 50) on up to 25 nodes for the benchmarks: the tree,
  // followers whose + input has a lower number than their output, so that no two form a loop,
  // branches up to the count, one part with `alternatives` values, 10 Hz to 100 kHz logarithmic.
  // The parts are numbered, so that a netlist names each once.
  std::unique_ptr<TCircuitModel> OfSize(int parts, int alternatives) {
    auto owner = std::make_unique<TCircuitModel>();
    TCircuitModel& model = *owner;
    const int nodes = std::clamp(parts / 2, 2, kMaxNode);
    model.InNode = Uniform(1, nodes);
    for (int k = 1; k <= nodes; ++k) Add(model, Resistor(k, Uniform(0, k - 1)));
    AddChainedFollowers(model, nodes, parts / 15 + 1);
    while (model.PartCount < parts) AddRandomBranch(model, nodes);
    AddOutputs(model, nodes);
    const int variable = Uniform(1, model.PartCount);
    VaryPart(model, variable, alternatives);
    model.ScFreq = {true, TScaleMode::scLog, 10, 1E5};
    NumberParts(model);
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
      Add(model, Follower(OtherThan(out, nodes), out));
    }
  }

  // Up to `count` followers on distinct outputs other than node 1 and the input.
  void AddChainedFollowers(TCircuitModel& model, int nodes, int count) {
    std::vector<int> outputs;
    for (int k = 2; k <= nodes; ++k) {
      if (k != model.InNode) outputs.push_back(k);
    }
    std::shuffle(outputs.begin(), outputs.end(), rng_);
    outputs.resize(std::min<size_t>(outputs.size(), count));
    for (int out : outputs) Add(model, Follower(Uniform(1, out - 1), out));
  }

  TPart Follower(int plus, int out) {
    return {TPartType::ptOP, 0, plus, out, out, "", LogUniform(1E3, 1E5), LogUniform(5, 100)};
  }

  void AddRandomBranch(TCircuitModel& model, int nodes) {
    const int a = Uniform(0, nodes);
    const int b = Uniform(0, nodes);
    if (a != b) Add(model, RandomBranch(a, b));
  }

  void AddOutputs(TCircuitModel& model, int nodes) {
    model.ONodeCount = 0;
    for (int o = Uniform(1, 4); o > 0; --o) {
      model.OutNodes[++model.ONodeCount] = OtherThan(model.InNode, nodes);
    }
  }

  void MakeSomePartVariable(TCircuitModel& model) {
    const int variable = Uniform(1, model.PartCount);
    VaryPart(model, variable, Uniform(1, 5));
  }

  void VaryPart(TCircuitModel& model, int part, int alternatives) {
    model.VarNdx = part;
    model.NewVarCount = alternatives;
    for (int v = 1; v <= alternatives; ++v) {
      model.VarValues[v] = model.Parts[part].Value * LogUniform(0.1, 10);
    }
  }

  // R1, R2, C1, … as the editor numbers them.
  static void NumberParts(TCircuitModel& model) {
    int numbers[kPartTypeCount] = {};
    for (int i = 1; i <= model.PartCount; ++i) {
      TPart& part = model.Parts[i];
      part.Nr = ++numbers[static_cast<int>(part.Typ)];
    }
  }

  std::mt19937_64 rng_;
};
