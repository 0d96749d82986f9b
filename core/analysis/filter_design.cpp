/*
 * Turns a filter request into a circuit of numbered parts and then checks that circuit by its own
 * poles. DesignFilter validates the request, fixes the order, lets BuildPass or BuildBand lay out
 * the stages, and has BuildCircuit number the parts and round their values to the series. Measure
 * then analyses the finished circuit, so the achieved f0, Q and deviation include the rounding and
 * the op-amp's gain and cutoff. The stage list in the design is shared by these steps: the
 * builders write the targets, MatchPoles and Deviation read them back. Errors travel as text in
 * the design's Error, empty while all is well.
 */
#include "core/analysis/filter_design.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "core/analysis/filter_ladder.h"
#include "core/analysis/filter_messages.h"
#include "core/analysis/filter_prototype.h"
#include "core/analysis/filter_stages.h"
#include "core/base/float_error.h"
#include "core/base/messages.h"
#include "core/engine/pole_zero.h"
#include "core/model/number_utils.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// NaN fails the first comparison and infinity the second, so both are refused along with zero and
// negatives.
bool Positive(double x) { return x > 0 && std::isfinite(x); }

bool IsBand(TFilterKind kind) {
  return kind == TFilterKind::BandPass || kind == TFilterKind::BandStop;
}

// Exactly 0 means that no requirement was given. A negative or NaN stop frequency counts as one
// and is then refused by the checks.
bool HasRequirement(const TFilterRequest& request) { return request.Requirement.StopFreq != 0; }

// The stop-band edge on the prototype's scale, where its pass-band edge is 1.
double StopW(const TFilterRequest& request) {
  // A high-pass has its stop band below fc, so the ratio is inverted: fc = 1000 with a stop edge
  // at 250 gives 4, the same as a low-pass with its edge at 4000. A result of 1 or less means the
  // edge lies on the wrong side.
  const double ratio = request.Requirement.StopFreq / request.Fc;
  return request.Kind == TFilterKind::HighPass ? 1 / ratio : ratio;
}

std::string CheckBand(const TFilterRequest& request) {
  if (!Positive(request.Q)) return msg::kFilterBadQ;
  if (HasRequirement(request)) return msg::kFilterBandRequirement;
  if (request.Order != 2) return msg::kFilterBandOrder;
  if (request.Realisation != TFilterRealisation::MultipleFeedback) {
    return msg::kFilterBandRealisation;
  }
  return "";
}

std::string CheckPass(const TFilterRequest& request) {
  const TFilterApproximation a = request.Approximation;
  if (request.Realisation == TFilterRealisation::Ladder && a != TFilterApproximation::Butterworth &&
      a != TFilterApproximation::Chebyshev) {
    return msg::kFilterLadderApproximation;
  }
  // With a requirement the order comes from RequiredOrder and a Chebyshev's ripple from PassDb, so
  // the request's own Order and RippleDb are not checked on this path.
  if (HasRequirement(request)) {
    const TFilterRequirement& r = request.Requirement;
    if (!Positive(r.PassDb) || !Positive(r.StopDb) || r.StopDb <= r.PassDb) {
      return msg::kFilterBadRequirement;
    }
    // Written as a negation so that a NaN ratio is refused too.
    if (!Positive(r.StopFreq) || !(StopW(request) > 1)) return msg::kFilterStopSide;
    return "";
  }
  if (a == TFilterApproximation::Chebyshev && !Positive(request.RippleDb)) {
    return msg::kFilterBadRipple;
  }
  if (request.Order < 1 || request.Order > kMaxFilterOrder) {
    return msg::Format(msg::kFilterOrderRange, std::to_string(request.Order));
  }
  if (a == TFilterApproximation::LinkwitzRiley && request.Order % 2 != 0) {
    return msg::kFilterLinkwitzOdd;
  }
  return "";
}

std::string CheckRequest(const TFilterRequest& request) {
  // Must precede CheckPass, where StopW divides by Fc.
  if (!Positive(request.Fc)) return msg::kFilterBadFrequency;
  if (!Positive(request.StartValue)) return msg::kFilterBadStart;
  if (!Positive(request.OpGain) || !Positive(request.OpFg)) return msg::kFilterBadOpAmp;
  return IsBand(request.Kind) ? CheckBand(request) : CheckPass(request);
}

// The prototype of a low- or high-pass and the factor of its frequencies: the requirement puts
// its pass-band attenuation at fc (a Chebyshev's ripple band is there already).
struct TShape {
  TPrototype Prototype;
  double Ripple = 0;
  // Where the unscaled prototype reaches the required attenuation; 1 when nothing was rescaled.
  // The ladder needs it because its element values come from the unscaled prototype.
  double Edge = 1;
};

TShape Shape(const TFilterRequest& request, int order) {
  const bool required = HasRequirement(request);
  const bool chebyshev = request.Approximation == TFilterApproximation::Chebyshev;
  TShape shape;
  shape.Ripple = required && chebyshev ? request.Requirement.PassDb : request.RippleDb;
  shape.Prototype = Prototype(request.Approximation, order, shape.Ripple);
  if (required && !chebyshev) {
    shape.Edge = EdgeFrequency(shape.Prototype, request.Requirement.PassDb);
    // Moves the required attenuation to 1: with an edge at 0.5 the frequencies are doubled.
    shape.Prototype = Scaled(shape.Prototype, 1 / shape.Edge);
  }
  return shape;
}

// The design's parts before numbering, each with the index of its stage.
struct TBuild {
  std::vector<TPart> Parts;
  std::vector<int> StageOf;
  double Gain = 1;
};

// The caller must already have pushed the stage onto design.Stages: its last entry is filled in
// here, and the list's size serves as the stage number. Numbers count from 1, so after a first
// stage of 5 parts the second has FirstPart 6.
void AddStage(TFilterDesign& design, TBuild& build, const std::vector<TPart>& parts, int out,
              double gain) {
  TFilterStage& stage = design.Stages.back();
  stage.FirstPart = static_cast<int>(build.Parts.size()) + 1;
  stage.PartCount = static_cast<int>(parts.size());
  stage.OutNode = out;
  for (const TPart& part : parts) {
    build.Parts.push_back(part);
    build.StageOf.push_back(static_cast<int>(design.Stages.size()));
  }
  build.Gain *= gain;
}

// The resistance that sets the impedance level at w. A starting capacitor is converted to its
// reactance there: 10 nF at w = 10000 gives 10 kΩ.
double LevelR(const TFilterRequest& request, double w) {
  return request.StartIsCapacitor ? 1 / (w * request.StartValue) : request.StartValue;
}

TBuild BuildBand(const TFilterRequest& request, TFilterDesign& design) {
  TBuild build;
  const double w0 = kTwoPi * request.Fc;
  design.Stages.push_back({request.Fc, request.Q});
  int next = 2;
  const TStageParts stage =
      BandStage(request.Kind == TFilterKind::BandStop, {w0, request.Q, LevelR(request, w0)},
                {request.OpGain, request.OpFg}, 1, next);
  AddStage(design, build, stage.Parts, stage.Out, stage.Gain);
  return build;
}

TBuild BuildPass(const TFilterRequest& request, const TShape& shape, TFilterDesign& design) {
  const bool highPass = request.Kind == TFilterKind::HighPass;
  TBuild build;
  for (const TPoleSection& s : shape.Prototype.Sections) {
    // A high-pass mirrors the prototype about fc while Q stays the same: W0 = 0.5 with fc = 1000
    // Hz gives 500 Hz for a low-pass and 2000 Hz for a high-pass.
    const double w0 = kTwoPi * request.Fc * (highPass ? 1 / s.W0 : s.W0);
    design.Stages.push_back({w0 / kTwoPi, s.Q});
  }
  int next = 2;
  if (request.Realisation == TFilterRealisation::Ladder) {
    // Applies the edge to the cutoff instead of to the sections: an edge of 0.5 puts a low-pass
    // ladder's wc at 2·fc and a high-pass one's at fc/2, in step with the section frequencies
    // above.
    const double wc = kTwoPi * request.Fc / (highPass ? 1 / shape.Edge : shape.Edge);
    const TLadderParts ladder =
        LadderParts(LadderValues(request.Approximation, design.Order, shape.Ripple), highPass, wc,
                    LevelR(request, wc), 1, next);
    const std::vector<TFilterStage> sections = design.Stages;
    // The ladder is one network, so all its parts belong to stage 1. The list is cut to one entry
    // first because AddStage takes the stage number from its size.
    design.Stages.resize(1);
    AddStage(design, build, ladder.Parts, ladder.Out, ladder.Gain);
    // The other sections stay only as targets for MatchPoles and Deviation. Their FirstPart lies
    // just past the last part, and sharing the ladder's output node keeps BuildCircuit from
    // listing further outputs.
    for (std::size_t k = 1; k < sections.size(); ++k) {
      design.Stages.push_back(sections[k]);
      design.Stages.back().FirstPart = static_cast<int>(build.Parts.size()) + 1;
      design.Stages.back().OutNode = ladder.Out;
    }
    return build;
  }
  const std::vector<TFilterStage> targets = std::move(design.Stages);
  // The stages are pushed again one by one, so that AddStage finds the current one at the back.
  design.Stages.clear();
  int in = 1;
  for (const TFilterStage& target : targets) {
    design.Stages.push_back(target);
    const double w0 = kTwoPi * target.TargetF0;
    // The level is taken at each stage's own w0: a starting capacitor thus gives each stage a
    // resistance suited to its frequency, a starting resistor the same one throughout.
    const TStageParts stage =
        PassStage(request.Realisation, highPass, {w0, target.TargetQ, LevelR(request, w0)},
                  {request.OpGain, request.OpFg}, in, next);
    AddStage(design, build, stage.Parts, stage.Out, stage.Gain);
    in = stage.Out;
  }
  return build;
}

std::string FrequencyText(double f) { return FloatToPrefixStr(4, "", ',', f); }
std::string QText(double q) { return FloatToStrSep(TFloatFormat::Fixed, 15, 3, ',', q); }

std::string StageText(const TFilterRequest& request, const TFilterDesign& design, int stage) {
  const std::string name = msg::Format(msg::kFilterStage, std::to_string(stage));
  // A ladder's parts do not belong to single pole pairs, so they are labelled with the cutoff of
  // the whole filter.
  if (request.Realisation == TFilterRealisation::Ladder && !IsBand(request.Kind)) {
    return name + ": " + msg::kFilterLadder + ", fc = " + FrequencyText(request.Fc);
  }
  const TFilterStage& s = design.Stages[stage - 1];
  const std::string f0 = name + ": f0 = " + FrequencyText(s.TargetF0);
  return s.TargetQ == 0 ? f0 : f0 + ", Q = " + QText(s.TargetQ);
}

std::string CircuitText(const TFilterRequest& request, const TFilterDesign& design) {
  std::string text = std::string(msg::kFilterKinds[static_cast<int>(request.Kind)]) + " " +
                     msg::Format(msg::kFilterOrder, std::to_string(design.Order)) + ", ";
  if (IsBand(request.Kind)) {
    text += "f0 = " + FrequencyText(request.Fc) + " Hz, Q = " + QText(request.Q);
  } else {
    text += msg::kFilterApproximations[static_cast<int>(request.Approximation)];
    if (request.Approximation == TFilterApproximation::Chebyshev) {
      text += " " + QText(HasRequirement(request) ? request.Requirement.PassDb : request.RippleDb) + " dB";
    }
    text += ", fc = " + FrequencyText(request.Fc) + " Hz";
  }
  text += std::string(", ") + msg::kFilterRealisations[static_cast<int>(request.Realisation)];
  if (request.Series != TValueSeries::Fine) text += std::string(", ") + SeriesName(request.Series);
  return text;
}

TCircuitState BuildCircuit(const TFilterRequest& request, const TFilterDesign& design,
                           const TBuild& build) {
  TCircuitState circuit;
  circuit.ResetToNewCircuit();
  circuit.Description = CircuitText(request, design);
  int numbers[kPartTypeCount] = {};
  for (std::size_t k = 0; k < build.Parts.size(); ++k) {
    TPart part = build.Parts[k];
    // Numbered separately for each type: resistor, capacitor, resistor become 1, 1, 2.
    part.Nr = ++numbers[static_cast<int>(part.Typ)];
    part.Desc = StageText(request, design, build.StageOf[k]);
    // Op-amps keep their value and tolerance as built; the series applies to the other parts.
    if (part.Typ != TPartType::ptOP) {
      part.Value = SnapToSeries(request.Series, part.Value);
      part.Tol = SeriesTolerance(request.Series);
    }
    circuit.Parts[++circuit.PartCount] = part;
  }
  std::vector<int> outs;
  for (const TFilterStage& stage : design.Stages) {
    // Comparing with the last entry is enough to drop the repeated node of a ladder's sections.
    if (outs.empty() || outs.back() != stage.OutNode) outs.push_back(stage.OutNode);
  }
  // With too many stages only the filter's final output is kept. In either case the last output is
  // that of the whole filter, which Measure relies on.
  if (static_cast<int>(outs.size()) > kMaxOutputs) outs = {outs.back()};
  circuit.ONodeCount = 0;
  for (int node : outs) circuit.OutNodes[++circuit.ONodeCount] = node;
  // Two decades to each side: fc = 1 kHz is swept from 10 Hz to 100 kHz.
  circuit.ScFreq = {true, TScaleMode::scLog, request.Fc / 100, request.Fc * 100};
  return circuit;
}

// The second-order stage's ideal response at s, normalised to 1 in its pass band.
std::complex<double> IdealSection(TFilterKind kind, const TFilterStage& stage,
                                  std::complex<double> s) {
  const double w0 = kTwoPi * stage.TargetF0;
  // A target Q of 0 marks a first-order section with one real pole.
  if (stage.TargetQ == 0) return (kind == TFilterKind::HighPass ? s : w0) / (s + w0);
  const std::complex<double> d = s * s + s * w0 / stage.TargetQ + w0 * w0;
  switch (kind) {
    case TFilterKind::LowPass:
      return w0 * w0 / d;
    case TFilterKind::HighPass:
      return s * s / d;
    case TFilterKind::BandPass:
      // At s = j·w0 the denominator reduces to j·w0²/Q, equal to the numerator, so the peak is 1.
      return s * w0 / stage.TargetQ / d;
    case TFilterKind::BandStop:
      break;
  }
  return (s * s + w0 * w0) / d;
}

// The unused pole nearest to `target`, marked used.
TRoot TakeNearest(const std::vector<TRoot>& poles, std::vector<bool>& used, TRoot target) {
  std::size_t best = poles.size();
  for (std::size_t k = 0; k < poles.size(); ++k) {
    // The strict comparison keeps the earlier of two equally near poles.
    if (!used[k] &&
        (best == poles.size() || std::abs(poles[k] - target) < std::abs(poles[best] - target))) {
      best = k;
    }
  }
  // With no pole left the target itself is returned, so the stage reports its target values.
  if (best == poles.size()) return target;
  used[best] = true;
  return poles[best];
}

// Each stage's f0 and Q from the circuit's poles nearest to its target: a pair, or the real pole.
void MatchPoles(const std::vector<TRoot>& poles, TFilterDesign& design) {
  // Shared by all stages, so that two stages with equal targets take different poles.
  std::vector<bool> used(poles.size(), false);
  for (TFilterStage& stage : design.Stages) {
    const double w0 = kTwoPi * stage.TargetF0;
    if (stage.TargetQ == 0) {
      const TRoot p = TakeNearest(poles, used, -w0);
      stage.AchievedF0 = RootFrequency(p);
      continue;
    }
    const double re = -w0 / (2 * stage.TargetQ);
    // Below Q = 0.5 the difference under the root is negative; it is clamped to 0 and the search
    // starts from the real axis.
    const TRoot first = TakeNearest(poles, used, {re, std::sqrt(std::max(0.0, w0 * w0 - re * re))});
    // Searched from the conjugate of the pole found, not of the target, so a complex pole gets its
    // own mirror image and a real one the nearest remaining pole.
    const TRoot second = TakeNearest(poles, used, std::conj(first));
    // For s² + s·w/Q + w² the poles' product is w² and their sum −w/Q. Poles at −0.5 ± 0.866j give
    // w = 1 and Q = 1.
    const double w = std::sqrt(std::abs(first * second));
    stage.AchievedF0 = w / kTwoPi;
    stage.AchievedQ = w / -(first + second).real();
  }
}

// The largest difference in dB, of either sign, between the circuit and the product of the ideal
// target sections times the gain.
double Deviation(const TFilterRequest& request, const TFilterDesign& design, const TOutputRoots& out,
                 double gain) {
  constexpr int kPoints = 300;
  // 100 dB below the gain. It keeps the logarithm finite at a band-stop's notch, where the ideal
  // is 0, and points where both curves lie below it count as equal.
  const double floor = gain * 1E-5;
  double largest = 0;
  for (int k = 0; k <= kPoints; ++k) {
    // Logarithmic from fc/10 at k = 0 through fc at k = 150 to 10·fc at k = 300.
    const double f = request.Fc * std::pow(10.0, -1 + 2.0 * k / kPoints);
    std::complex<double> ideal = gain;
    for (const TFilterStage& stage : design.Stages) {
      ideal *= IdealSection(request.Kind, stage, {0, kTwoPi * f});
    }
    const double actual = std::max(std::abs(PoleZeroResponse(out, f)), floor);
    largest =
        std::max(largest, std::abs(20 * std::log10(actual / std::max(std::abs(ideal), floor))));
  }
  return largest;
}

void Measure(const TFilterRequest& request, double gain, TFilterDesign& design) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  // Copies only the circuit part of the model.
  static_cast<TCircuitState&>(*model) = design.Circuit;
  try {
    const TVariantRoots roots = AnalyseVariant(*model, 1);
    if (!roots.Valid || roots.Outputs.empty()) {
      design.Error = msg::kCalcError;
      return;
    }
    MatchPoles(roots.Poles, design);
    design.DeviationDb = Deviation(request, design, roots.Outputs.back(), gain);
  } catch (const EFloatError& fault) {
    design.Error = fault.what();
  }
}

}  // namespace

// In percent; BuildCircuit stores it as the tolerance of the parts it rounds.
double SeriesTolerance(TValueSeries series) {
  switch (series) {
    case TValueSeries::E6:
      return 20;
    case TValueSeries::E12:
      return 10;
    case TValueSeries::E24:
      return 5;
    case TValueSeries::E48:
      return 2;
    case TValueSeries::E96:
      return 1;
    case TValueSeries::Fine:
      break;
  }
  return kTypeTolerance;
}

TFilterDesign DesignFilter(const TFilterRequest& request) {
  TFilterDesign design;
  design.Error = CheckRequest(request);
  if (!design.Error.empty()) return design;
  TBuild build;
  if (IsBand(request.Kind)) {
    design.Order = 2;
    build = BuildBand(request, design);
  } else {
    // The order must be set before building, since the ladder values and the description read it.
    design.Order = HasRequirement(request)
                       ? RequiredOrder(request.Approximation, request.Requirement, StopW(request))
                       : request.Order;
    // RequiredOrder reports with 0 that no order meets the requirement.
    if (design.Order == 0) {
      design.Error = msg::kFilterNoOrder;
      return design;
    }
    build = BuildPass(request, Shape(request, design.Order), design);
  }
  design.Circuit = BuildCircuit(request, design, build);
  Measure(request, build.Gain, design);
  if (!design.Error.empty()) {
    // A failed analysis may leave the stages partly filled, so the caller gets a fresh design that
    // carries only the error.
    TFilterDesign refused;
    refused.Error = design.Error;
    return refused;
  }
  return design;
}
