/*
 * Solves the noise of the variants side by side and ranks the sources of a finished curve. For
 * each variant the power densities at the sweep's points come first, in batches; they give the
 * curves' densities and shares, then are rescaled in place into the integrand that the integration
 * starts from. The workers share the model and source list, which they only read, while each
 * variant writes its own run of Curves, its own flag and its own exception slot. The calling
 * thread looks at flags and slots after RunOnCores, so reporting stays out of the workers.
 */
#include "core/analysis/noise.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>

#include "core/analysis/noise_density.h"
#include "core/analysis/sweep_integral.h"
#include "core/base/message_sink.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/base/thread_team.h"
#include "core/engine/pencil_lu.h"

namespace {

// One variant: the densities at the points, then the integral over the range, taken over ln f on
// a logarithmic scale (where the points lie evenly) and over f on a linear one.
class TVariantNoise {
 public:
  TVariantNoise(const TCircuitModel& model, int variant, const std::vector<TNoiseSource>& sources)
      : model_(model), density_(model, variant, sources), logScale_(model.ScFreq.Mode != TScaleMode::scLin) {}

  // Into curves[0 .. Outputs); false where a system is singular.
  bool Run(TOutputNoise* curves) {
    const int points = model_.NPkt + 1;
    const int outputs = density_.Outputs(), sources = density_.Sources();
    // One point takes size values, ordered by output, then source. With 2 outputs and 3 sources,
    // point 4, output 1, source 2 (all from 0) lies at 4·6 + 1·3 + 2 = 29.
    const int size = outputs * sources;
    std::vector<double> t(static_cast<std::size_t>(points));
    std::vector<double> values(static_cast<std::size_t>(points * size));
    std::vector<double> gain(static_cast<std::size_t>(points * outputs));
    for (int first = 0; first < points; first += TPencilLu::kBatch) {
      const int count = std::min(TPencilLu::kBatch, points - first);
      // data() and not [], which a circuit without sources would take of an empty vector.
      if (density_.At(&model_.Freq[first], count, values.data() + first * size,
                      gain.data() + first * outputs) != count) {
        return false;
      }
    }
    // Has to come before the loop below, which overwrites the plain power densities with the
    // integrand.
    for (int o = 0; o < outputs; ++o) Densities(values, gain, o, curves[o]);
    for (int k = 0; k < points; ++k) {
      t[k] = logScale_ ? std::log(model_.Freq[k]) : model_.Freq[k];
      for (int c = 0; c < size; ++c) values[k * size + c] *= Jacobian(model_.Freq[k]);
    }
    std::vector<double> integral;
    const TSweepIntegrand integrand{size, std::max(sources, 1),
                                    [this](const double* at, int count, double* out) {
                                      return Evaluate(at, count, out);
                                    }};
    // Without sources there is nothing to integrate: integral stays empty, the source loop below
    // does not run and Rms becomes 0.
    if (sources > 0 && !IntegrateSweep(integrand, t, values, kNoiseIntegralAccuracy, integral)) {
      return false;
    }
    for (int o = 0; o < outputs; ++o) {
      TOutputNoise& curve = curves[o];
      double total = 0;
      for (int s = 0; s < sources; ++s) {
        // Rounding in the integration may leave a tiny negative power, whose root would be NaN.
        const double power = std::max(0.0, integral[o * sources + s]);
        curve.SourceRms.push_back(std::sqrt(power));
        total += power;
      }
      curve.Rms = std::sqrt(total);
    }
    return true;
  }

 private:
  // With t = ln f, df = f·dt, so a density integrated over t needs the factor f.
  double Jacobian(double f) const { return logScale_ ? f : 1; }

  // Turns the order by point into one by source for Shares. The sources are uncorrelated, so
  // powers add and the root is taken of the sum: shares of 3 and 4 nV/√Hz give 5, not 7. Density
  // is appended to, so the curve must arrive empty.
  void Densities(const std::vector<double>& values, const std::vector<double>& gain, int o,
                 TOutputNoise& curve) const {
    const int points = model_.NPkt + 1;
    const int outputs = density_.Outputs(), sources = density_.Sources();
    curve.Shares.resize(static_cast<std::size_t>(sources * points));
    curve.Density.reserve(static_cast<std::size_t>(points));
    curve.InputDensity.reserve(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) {
      double total = 0;
      for (int s = 0; s < sources; ++s) {
        const double power = values[(k * outputs + o) * sources + s];
        curve.Shares[s * points + k] = std::sqrt(power);
        total += power;
      }
      const double h = gain[k * outputs + o];
      curve.Density.push_back(std::sqrt(total));
      curve.InputDensity.push_back(h > 0 ? std::sqrt(total) / h
                                         : std::numeric_limits<double>::infinity());
    }
  }

  // The integrand at points the integration chooses, scaled as the values in Run are. count must
  // not exceed kBatch, the size of the local arrays; the gain is computed along with the powers
  // but not used here.
  bool Evaluate(const double* t, int count, double* out) {
    double f[TPencilLu::kBatch] = {};
    double gain[TPencilLu::kBatch * kMaxOutputs] = {};
    for (int i = 0; i < count; ++i) f[i] = logScale_ ? std::exp(t[i]) : t[i];
    if (density_.At(f, count, out, gain) != count) return false;
    const int size = density_.Outputs() * density_.Sources();
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < size; ++c) out[i * size + c] *= Jacobian(f[i]);
    }
    return true;
  }

  const TCircuitModel& model_;
  TNoiseDensity density_;
  const bool logScale_;
};

}  // namespace

std::shared_ptr<const TNoiseResults> CalculateNoise(const TCircuitModel& results,
                                                    TMessageSink& sink) {
  auto noise = std::make_shared<TNoiseResults>();
  noise->Sources = NoiseSources(results);
  noise->Outputs = results.ONodeCount;
  const int variants = results.VarCount + 1;
  noise->Curves.resize(static_cast<std::size_t>(variants * noise->Outputs));
  // char and not bool: vector<bool> packs its flags into shared words, which workers could not
  // write at the same time.
  std::vector<char> solved(static_cast<std::size_t>(variants), 0);
  std::vector<std::exception_ptr> faults(static_cast<std::size_t>(variants));
  // Each next++ hands out one variant number, from 1, to one worker; a worker stops at the first
  // number above variants.
  std::atomic<int> next{1};
  RunOnCores(variants, [&] {
    for (int v = next++; v <= variants; v = next++) {
      try {
        TVariantNoise variant(results, v, noise->Sources);
        solved[v - 1] = variant.Run(&noise->Curves[(v - 1) * noise->Outputs]);
      } catch (...) {
        // An exception must not leave a worker thread, so it is kept for the calling thread to
        // raise again.
        faults[v - 1] = std::current_exception();
      }
    }
  });
  // Going through the variants in order makes the lowest failing number decide what is reported,
  // whichever worker finished first.
  for (int v = 0; v < variants; ++v) {
    if (faults[v]) std::rethrow_exception(faults[v]);
    if (!solved[v]) {
      sink.ShowError(PrgName, msg::kCalcError);
      return nullptr;
    }
  }
  return noise;
}

// The fractions are of power, not voltage: sources of 3 and 4 µV make 5 µV in all and get 9/25 =
// 0.36 and 16/25 = 0.64.
std::vector<TNoiseContribution> LargestContributions(const TOutputNoise& curve, int count) {
  std::vector<TNoiseContribution> all;
  const double total = curve.Rms * curve.Rms;
  for (std::size_t s = 0; s < curve.SourceRms.size(); ++s) {
    const double rms = curve.SourceRms[s];
    if (rms > 0) all.push_back({static_cast<int>(s), rms, rms * rms / total});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const TNoiseContribution& a, const TNoiseContribution& b) {
                     return a.Rms > b.Rms;
                   });
  if (all.size() > static_cast<std::size_t>(std::max(count, 0))) all.resize(count);
  return all;
}
