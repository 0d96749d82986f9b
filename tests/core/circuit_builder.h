#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/io/circuit_file.h"
#include "core/model/circuit_model.h"

// Small circuits for the engine tests, written as a list of parts. A model with its result
// matrices is over a megabyte, so tests keep models on the heap.

using TModelPtr = std::unique_ptr<TCircuitModel>;

inline TPart R(int a, int b, double ohm) { return {TPartType::ptR, 0, a, b, 0, "", ohm, 20}; }
inline TPart L(int a, int b, double henry) { return {TPartType::ptL, 0, a, b, 0, "", henry, 20}; }
inline TPart C(int a, int b, double farad) { return {TPartType::ptC, 0, a, b, 0, "", farad, 20}; }
inline TPart Op(int plus, int minus, int out, double a0 = 1E7, double fg = 20) {
  return {TPartType::ptOP, 0, plus, minus, out, "", a0, fg};
}

inline TModelPtr Circuit(const std::vector<TPart>& parts, int in, const std::vector<int>& outs) {
  auto model = std::make_unique<TCircuitModel>();
  int numbers[kPartTypeCount] = {};  // R1, R2, C1, … as the editor numbers them
  for (TPart part : parts) {
    part.Nr = ++numbers[static_cast<int>(part.Typ)];
    model->Parts[++model->PartCount] = part;
  }
  model->InNode = in;
  model->ONodeCount = 0;
  for (int node : outs) model->OutNodes[++model->ONodeCount] = node;
  return model;
}

// Makes part `index` variable with the given alternative values.
inline void MakeVariable(TCircuitModel& model, int index, std::initializer_list<double> values) {
  model.VarNdx = index;
  model.NewVarCount = 0;
  for (double v : values) model.VarValues[++model.NewVarCount] = v;
}

// A sweep whose first point lies exactly at f (a linear scale from f to 2f).
inline void SweepAt(TCircuitModel& model, double f) {
  model.ScFreq = {true, TScaleMode::scLin, f, 2 * f};
}

// Remembers what the engine reported.
class TRecordingSink : public TMessageSink {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    captions += caption + ";";
    texts += text + ";";
  }
  std::string captions;
  std::string texts;
};

// A row of a table of circuits: what it shows, the circuit, what is expected of it.
template <typename Expected>
struct TCircuitCase {
  const char* what;
  TModelPtr model;
  Expected expected;
};

// The message of the arithmetic fault that action raises, or "no fault".
inline std::string FaultOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EFloatError& e) {
    return e.what();
  }
  return "no fault";
}

inline TModelPtr LoadFixture(const std::string& name) {
  auto model = std::make_unique<TCircuitModel>();
  LoadCircuit(std::string(TARVOLIN_FIXTURES) + "/" + name, *model);
  return model;
}
