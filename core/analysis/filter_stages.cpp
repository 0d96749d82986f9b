#include "core/analysis/filter_stages.h"

namespace {

TPart Resistor(int a, int b, double ohm) { return PassivePart(TPartType::ptR, a, b, ohm); }
TPart Capacitor(int a, int b, double farad) { return PassivePart(TPartType::ptC, a, b, farad); }

TPart OpAmp(const TOpAmp& op, int plus, int minus, int out) {
  TPart part;
  part.Typ = TPartType::ptOP;
  part.KnP = plus;
  part.KnN = minus;
  part.KnO = out;
  part.Value = op.Gain;
  part.Freq = op.Fg;
  return part;
}

// The capacitance of the stage's impedance level.
double LevelC(const TStageTarget& t) { return 1 / (t.W0 * t.R); }

TStageParts RealPole(bool highPass, const TStageTarget& t, int in, int& next) {
  const int out = next++;
  if (highPass) return {{Capacitor(in, out, LevelC(t)), Resistor(out, 0, t.R)}, out, 1};
  return {{Resistor(in, out, t.R), Capacitor(out, 0, LevelC(t))}, out, 1};
}

// Unity gain: ω0 = 1/(R·√(C1·C2)), Q = √(C1/C2)/2 with equal resistors (low-pass); the dual with
// equal capacitors and Q = √(R2/R1)/2 (high-pass).
TStageParts SallenKey(bool highPass, const TStageTarget& t, const TOpAmp& op, int in, int& next) {
  const int a = next++;
  const int b = next++;
  const int out = next++;
  const double r = t.R;
  const double c = LevelC(t);
  const double q2 = 2 * t.Q;
  if (highPass) {
    return {{Capacitor(in, a, c), Capacitor(a, b, c), Resistor(a, out, r / q2),
             Resistor(b, 0, q2 * r), OpAmp(op, b, out, out)},
            out,
            1};
  }
  return {{Resistor(in, a, r), Resistor(a, b, r), Capacitor(a, out, q2 * c),
           Capacitor(b, 0, c / q2), OpAmp(op, b, out, out)},
          out,
          1};
}

// Equal resistors and capacitors, ω0 = 1/(R·C); the gain K = 3 − 1/Q of a non-inverting
// amplifier sets Q. At Q = 0.5 (K = 1) the amplifier is a follower.
TStageParts SallenKeyEqual(bool highPass, const TStageTarget& t, const TOpAmp& op, int in,
                           int& next) {
  const int a = next++;
  const int b = next++;
  const double r = t.R;
  const double c = LevelC(t);
  TStageParts stage;
  if (highPass) {
    stage.Parts = {Capacitor(in, a, c), Capacitor(a, b, c), Resistor(b, 0, r)};
  } else {
    stage.Parts = {Resistor(in, a, r), Resistor(a, b, r), Capacitor(b, 0, c)};
  }
  const double feedback = 2 - 1 / t.Q;  // K − 1
  const int minus = feedback > 0 ? next++ : 0;
  stage.Out = next++;
  stage.Parts.push_back(highPass ? Resistor(a, stage.Out, r) : Capacitor(a, stage.Out, c));
  if (feedback > 0) {
    stage.Parts.insert(stage.Parts.end(), {Resistor(stage.Out, minus, feedback * r),
                                           Resistor(minus, 0, r), OpAmp(op, b, minus, stage.Out)});
  } else {
    stage.Parts.push_back(OpAmp(op, b, stage.Out, stage.Out));
  }
  stage.Gain = 1 + feedback;
  return stage;
}

// Gain −1 with three equal resistors, ω0 = 1/(R·√(C1·C2)), Q = √(C1/C2)/3 (low-pass), or three
// equal capacitors, ω0 = 1/(C·√(R1·R2)), Q = √(R2/R1)/3 (high-pass).
TStageParts MultipleFeedback(bool highPass, const TStageTarget& t, const TOpAmp& op, int in,
                             int& next) {
  const int a = next++;
  const int b = next++;
  const int out = next++;
  const double r = t.R;
  const double c = LevelC(t);
  const double q3 = 3 * t.Q;
  if (highPass) {
    return {{Capacitor(in, a, c), Capacitor(a, out, c), Capacitor(a, b, c), Resistor(a, 0, r / q3),
             Resistor(b, out, q3 * r), OpAmp(op, 0, b, out)},
            out,
            1};
  }
  return {{Resistor(in, a, r), Resistor(a, out, r), Resistor(a, b, r), Capacitor(a, 0, q3 * c),
           Capacitor(b, out, c / q3), OpAmp(op, 0, b, out)},
          out,
          1};
}

}  // namespace

TPart PassivePart(TPartType type, int a, int b, double value) {
  TPart part;
  part.Typ = type;
  part.KnP = a;
  part.KnN = b;
  part.Value = value;
  return part;
}

TStageParts PassStage(TFilterRealisation realisation, bool highPass, const TStageTarget& target,
                      const TOpAmp& op, int in, int& next) {
  if (target.Q == 0) return RealPole(highPass, target, in, next);
  switch (realisation) {
    case TFilterRealisation::SallenKeyEqual:
      return SallenKeyEqual(highPass, target, op, in, next);
    case TFilterRealisation::MultipleFeedback:
      return MultipleFeedback(highPass, target, op, in, next);
    case TFilterRealisation::SallenKey:
    case TFilterRealisation::Ladder:
      break;
  }
  return SallenKey(highPass, target, op, in, next);
}

// Equal capacitors C: ω0² = (G1 + G3)·G2/C², ω0/Q = 2·G2/C, the centre gain G1/(2·G2). R3 to
// ground makes the gain 1 where Q > 1/√2; below, it is left out and the gain is 2·Q².
TStageParts BandStage(bool stop, const TStageTarget& t, const TOpAmp& op, int in, int& next) {
  const int a = next++;
  const int b = next++;
  const int bandOut = next++;
  const double r = t.R;
  const double c = LevelC(t);
  const bool grounded = 2 * t.Q * t.Q > 1;
  TStageParts stage;
  stage.Parts = {Resistor(in, a, grounded ? t.Q * r : r / (2 * t.Q))};
  if (grounded) stage.Parts.push_back(Resistor(a, 0, r / (2 * t.Q - 1 / t.Q)));
  stage.Parts.insert(stage.Parts.end(),
                     {Capacitor(a, bandOut, c), Capacitor(a, b, c),
                      Resistor(b, bandOut, 2 * t.Q * r), OpAmp(op, 0, b, bandOut)});
  stage.Out = bandOut;
  stage.Gain = grounded ? 1 : 2 * t.Q * t.Q;
  if (!stop) return stage;
  // −(Vin + Vband/gain): the band-pass's −1 at the centre cancels the input there.
  const int sum = next++;
  stage.Out = next++;
  stage.Parts.insert(stage.Parts.end(),
                     {Resistor(in, sum, r), Resistor(bandOut, sum, stage.Gain * r),
                      Resistor(sum, stage.Out, r), OpAmp(op, 0, sum, stage.Out)});
  stage.Gain = 1;
  return stage;
}
