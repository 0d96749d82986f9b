#include "core/engine/sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/base/checked_math.h"
#include "core/base/message_sink.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/base/thread_team.h"
#include "core/engine/group_delay.h"
#include "core/engine/network_solver.h"
#include "core/engine/pole_zero.h"
#include "core/engine/results.h"
#include "core/model/circuit_check.h"

namespace {

// How near an exponent of the logarithmic grid must come to a whole number to be taken as that
// decade: far below a step of the grid, above the rounding of the logarithms.
constexpr double kDecadeSnap = 1E-12;

// A zero result is stored as +0: which sign a zero gets is not part of the result.
void StorePoint(TCircuitModel& model, int variant, const std::vector<int>& outputRows, int k,
                const std::complex<double>* x) {
  for (int o = 1; o <= model.ONodeCount; ++o) {
    const int curve = CurveIndex(variant, o);
    model.Real[curve].Data[k] = x[outputRows[o - 1]].real() + 0.0;
    model.Imag[curve].Data[k] = x[outputRows[o - 1]].imag() + 0.0;
  }
}

void FinishCurves(TCircuitModel& model, int variant) {
  for (int o = 1; o <= model.ONodeCount; ++o) {
    const int curve = CurveIndex(variant, o);
    PhaseAndMagnitude(model.Real[curve], model.Imag[curve], model.NPkt, model.Phase[curve],
                      model.Ampl[curve]);
    CurveMinMax(model.Real[curve], model.NPkt);
    CurveMinMax(model.Imag[curve], model.NPkt);
    CurveMinMax(model.Phase[curve], model.NPkt);
    CurveMinMax(model.Ampl[curve], model.NPkt);
  }
}

// What a calculation computes of each variant: the curves and the roots, or the roots alone.
enum class TWork { Sweep, Roots };

// Computes the variants on up to one thread per core. Each variant records its outcome; the
// caller reads them in variant order, so the first failing variant decides as it would when
// computed one after the other.
class TVariantRunner {
 public:
  TVariantRunner(TCircuitModel& model, const TNodeMap& map, int n, const TNetwork& first,
                 TWork work)
      : model_(model), map_(map), n_(n), first_(first), work_(work),
        outcomes_(model.VarCount + 2) {}

  void Run() {
    RunOnCores(model_.VarCount + 1, [this] { Work(); });
  }

  // True when every variant was computed; rethrows the first variant's fault. Else `where`
  // names where the first failing variant's equations are singular (empty when that is not
  // known).
  bool Succeeded(std::string& where) const {
    for (int v = 1; v <= model_.VarCount + 1; ++v) {
      if (outcomes_[v].fault) std::rethrow_exception(outcomes_[v].fault);
      if (!outcomes_[v].solved) {
        where = outcomes_[v].singular;
        return false;
      }
    }
    return true;
  }

 private:
  struct TOutcome {
    bool solved = false;
    std::string singular;  // where the equations are singular, when that is what failed
    std::exception_ptr fault;
  };

  void Work() {
    try {
      const auto net = std::make_unique<TNetwork>();
      TNetworkSolver solver;
      for (int v = next_++; v <= model_.VarCount + 1; v = next_++) Compute(v, *net, solver);
    } catch (...) {
      // Out of memory for the working storage: the variants left over report it.
      const std::exception_ptr fault = std::current_exception();
      for (int v = next_++; v <= model_.VarCount + 1; v = next_++) outcomes_[v].fault = fault;
    }
  }

  void Compute(int variant, TNetwork& net, TNetworkSolver& solver) {
    try {
      const TNetwork* use = &first_;
      if (variant > 1) {
        SetUpNetwork(model_, map_, n_, variant, net);
        use = &net;
      }
      if (work_ == TWork::Roots) {
        solver.Prepare(model_, map_, n_, *use, variant);
        model_.Roots[variant - 1] = AnalyseNetwork(solver);
        outcomes_[variant].solved = model_.Roots[variant - 1].Valid;
      } else {
        outcomes_[variant].solved = SweepVariant(model_, variant, map_, n_, *use, solver);
      }
      if (!outcomes_[variant].solved) {
        outcomes_[variant].singular = SingularPlace(solver);
        return;
      }
      if (work_ == TWork::Roots) return;
      model_.Roots[variant - 1] = AnalyseNetwork(solver);
      DelayCurves(model_, variant);
    } catch (...) {
      outcomes_[variant].fault = std::current_exception();
    }
  }

  // The node or coil current whose pivot vanishes: at the point where the pivots were chosen,
  // else at the first frequency point where one does.
  std::string SingularPlace(const TNetworkSolver& solver) const {
    int unknown = solver.SingularUnknown(solver.Reference());
    for (int k = 0; unknown < 0 && work_ == TWork::Sweep && k <= model_.NPkt; ++k) {
      unknown = solver.SingularUnknown({0, model_.Freq[k] / 1000});
    }
    return unknown < 0 ? "" : UnknownName(unknown, solver.Pencil());
  }

  std::string UnknownName(int unknown, const TNetworkPencil& pencil) const {
    if (unknown < n_) {
      for (int node = 0; node <= kMaxNode; ++node) {
        if (map_[node] != unknown + 1) continue;
        return msg::Format(msg::kSingularAtNode, std::to_string(node));
      }
    }
    for (int part = 1; part <= model_.PartCount; ++part) {
      if (pencil.CoilRows[static_cast<std::size_t>(part)] == unknown) {
        return msg::Format(msg::kSingularAtCoil, PartName(model_.Parts[part]));
      }
    }
    return "";
  }

  TCircuitModel& model_;
  const TNodeMap& map_;
  const int n_;
  const TNetwork& first_;
  const TWork work_;
  std::vector<TOutcome> outcomes_;
  std::atomic<int> next_{1};
};

// `where`: the place of a singular system, on a line of its own.
bool ReportCalcError(TMessageSink& sink, const std::string& where = {}) {
  sink.ShowError(PrgName, where.empty() ? std::string(msg::kCalcError)
                                        : std::string(msg::kCalcError) + "\n" + where);
  return false;
}

}  // namespace

namespace {

constexpr double kHalfTurn = 180;  // degrees

double LargestMagnitude(const TCircuitModel& model, int variants) {
  double largest = 0;
  for (int v = 1; v <= variants; ++v) {
    for (int o = 1; o <= model.ONodeCount; ++o) {
      largest = std::max(largest, model.Ampl[CurveIndex(v, o)].DMax);
    }
  }
  return largest;
}

bool Compute(TCircuitModel& model, TMessageSink& sink, TWork work) {
  model.VarCount = ComputedAlternatives(model);
  if (const auto mistake = CheckCircuit(model)) {
    sink.ShowError(PrgName, CalcErrorText(*mistake));
    return false;
  }
  if (!MeetsNodeRules(model)) return ReportCalcError(sink);
  TNodeMap map;
  const int n = BuildNodeMap(model, map);
  // The first variant's set-up comes before the frequency step, as in a sweep of one variant
  // after the other; its faults take precedence.
  const auto first = std::make_unique<TNetwork>();
  SetUpNetwork(model, map, n, 1, *first);
  if (work == TWork::Sweep) FrequencyPoints(model.ScFreq, model.NPkt, model.Freq);
  TVariantRunner runner(model, map, n, *first, work);
  runner.Run();
  std::string where;
  if (!runner.Succeeded(where)) return ReportCalcError(sink, where);
  if (work == TWork::Roots) return true;
  const int variants = model.VarCount + 1;
  const double magnitude = LargestMagnitude(model, variants);
  AutoScale(model.ScReal, model.Real, variants, model.ONodeCount, magnitude);
  AutoScale(model.ScImag, model.Imag, variants, model.ONodeCount, magnitude);
  AutoScale(model.ScAmpl, model.Ampl, variants, model.ONodeCount);
  AutoScale(model.ScPhase, model.Phase, variants, model.ONodeCount, kHalfTurn);
  DelayScale(model);
  return true;
}

}  // namespace

bool Calculate(TCircuitModel& model, TMessageSink& sink) {
  return Compute(model, sink, TWork::Sweep);
}

std::shared_ptr<TCircuitModel> CalculateResults(const TCircuitState& circuit, TMessageSink& sink) {
  auto results = std::make_shared<TCircuitModel>();
  static_cast<TCircuitState&>(*results) = circuit;
  if (!Calculate(*results, sink)) return nullptr;
  return results;
}

bool CalculateRoots(TCircuitModel& model, TMessageSink& sink) {
  return Compute(model, sink, TWork::Roots);
}

void FrequencyPoints(const TScale& scale, int npkt, TFreqArr& freq) {
  using namespace checked;
  if (scale.Mode == TScaleMode::scLin) {
    const double span = Sub(scale.SEnd, scale.SBeg);
    for (int k = 0; k < npkt; ++k) freq[k] = Add(scale.SBeg, Div(Mul(span, k), npkt));
    freq[npkt] = scale.SEnd;
    return;
  }
  Ln(Div(scale.SEnd, scale.SBeg));  // raises for a range through or at 0
  // Both ends negative give a positive ratio, but a logarithmic scale has no negative frequency.
  if (scale.SBeg < 0) throw EFloatError(TFloatFault::InvalidOp);
  const double first = std::log10(scale.SBeg);
  const double span = std::log10(scale.SEnd) - first;
  for (int k = 0; k < npkt; ++k) {
    double exponent = first + span * k / npkt;
    // A decade the grid meets within rounding is the decade itself.
    if (std::fabs(exponent - std::round(exponent)) < kDecadeSnap) exponent = std::round(exponent);
    freq[k] = std::pow(10.0, exponent);
  }
  freq[0] = scale.SBeg;
  freq[npkt] = scale.SEnd;
}

bool SweepVariant(TCircuitModel& model, int variant, const TNodeMap& map, int unknownCount,
                  const TNetwork& net, TNetworkSolver& solver) {
  constexpr int kBatch = TPencilLu::kBatch;
  solver.Prepare(model, map, unknownCount, net, variant);
  const int size = solver.Size();
  std::vector<std::complex<double>> x(static_cast<std::size_t>(size * kBatch));
  for (int first = 0; first <= model.NPkt; first += kBatch) {
    const int count = std::min(kBatch, model.NPkt + 1 - first);
    const int solved = solver.Solve(&model.Freq[first], count, x.data());
    for (int l = 0; l < solved; ++l) {
      StorePoint(model, variant, solver.Pencil().OutputRows, first + l, x.data() + l * size);
    }
    if (solved < count) return false;
  }
  FinishCurves(model, variant);
  return true;
}
