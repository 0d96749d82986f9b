#pragma once

#include <vector>

#include "core/analysis/filter_request.h"

// The active stages of a cascade, each with ideal values: a pole pair as Sallen-Key (unity gain
// or equal components) or multiple feedback, a real pole as a passive RC stage. Each stage is
// driven from its input node, an op-amp's output or the ideal source, so no stage loads another;
// an RC stage comes last.

// A resistor, coil or capacitor between nodes a and b, numbered 0.
TPart PassivePart(TPartType type, int a, int b, double value);

// The op-amp every stage gets.
struct TOpAmp {
  double Gain = 1E7;
  double Fg = 20;
};

// A stage's natural frequency (rad/s), its quality (0: a real pole) and impedance level: the
// resistance R, the capacitance then 1/(ω0·R).
struct TStageTarget {
  double W0 = 0;
  double Q = 0;
  double R = 10E3;
};

struct TStageParts {
  std::vector<TPart> Parts;  // numbered 0; nodes from the stage's input and `next` on
  int Out = 0;
  double Gain = 1;  // the size of its gain in the pass band (at the centre of a band-pass)
};

// The stage of a low- or high-pass from node `in`; `next` is the first free node and moves on.
TStageParts PassStage(TFilterRealisation realisation, bool highPass, const TStageTarget& target,
                      const TOpAmp& op, int in, int& next);

// The band-pass of multiple feedback, its gain 1 at the centre where Q > 1/√2 and 2·Q² below;
// the band-stop subtracts it from the input in an inverting adder.
TStageParts BandStage(bool stop, const TStageTarget& target, const TOpAmp& op, int in, int& next);
