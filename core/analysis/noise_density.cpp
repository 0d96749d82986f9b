/*
 * Describes each noise source once as an injection into the network's equations, then reads its
 * transfer to the outputs from adjoint solutions at the wanted frequencies. The constructor's
 * order matters: the node map feeds the network, both feed the solver, and the injections need the
 * map and the solver's row numbers. At overwrites the object's own work vectors, so two threads
 * must not share one object.
 */
#include "core/analysis/noise_density.h"

#include <cmath>

namespace {

// The equations' currents are in mA.
constexpr double kMilliampere = 1000;

}  // namespace

TNoiseDensity::TNoiseDensity(const TCircuitModel& model, int variant,
                             const std::vector<TNoiseSource>& sources)
    : net_(std::make_unique<TNetwork>()), outputs_(model.ONodeCount) {
  const int n = BuildNodeMap(model, map_);
  SetUpNetwork(model, map_, n, variant, *net_);
  solver_.Prepare(model, map_, n, *net_, variant);
  outputRows_ = solver_.Pencil().OutputRows;
  AddInjections(model, variant, sources);
  // Room for a full batch: one solution per frequency in x_, one per frequency and output in w_.
  const auto size = static_cast<std::size_t>(solver_.Size() * TPencilLu::kBatch);
  x_.resize(size);
  w_.resize(size * static_cast<std::size_t>(outputs_));
}

TNoiseDensity::~TNoiseDensity() = default;

// Adds one injection per source in the order of the list, so index s in At means the same source
// as in the caller's list.
void TNoiseDensity::AddInjections(const TCircuitModel& model, int variant,
                                  const std::vector<TNoiseSource>& sources) {
  const std::vector<int>& sums = solver_.Pencil().SumRows;
  const auto row = [&](int node) { return sums[static_cast<std::size_t>(map_[node])]; };
  const double fourKT = FourKT(model.Noise.Temperature);
  for (const TNoiseSource& source : sources) {
    const TPart& part = model.Parts[source.Part];
    switch (source.Kind) {
      case TNoiseKind::Resistor: {
        // The magnitude below lets a negative resistance through the root. 1 kΩ at 27 °C gives
        // √(1.66E-20 / 1000) = 4.07E-12 A/√Hz, entered as 4.07E-9 mA/√Hz.
        const double r = VariantValue(model, source.Part, variant);
        injections_.push_back(
            {row(part.KnP), row(part.KnN), kMilliampere * std::sqrt(fourKT / std::fabs(r))});
        break;
      }
      case TNoiseKind::OpVoltage:
        // (1 + σ/ωg)·Vo − A0·(Vp + e_n − Vq) = 0: e_n enters the OP's own row times A0.
        injections_.push_back({map_[part.KnO] - 1, -1,
                               VariantValue(model, source.Part, variant) * part.NoiseVoltage});
        break;
      case TNoiseKind::OpCurrentP:
      case TNoiseKind::OpCurrentN: {
        const int node = source.Kind == TNoiseKind::OpCurrentP ? part.KnP : part.KnN;
        injections_.push_back({row(node), -1, kMilliampere * part.NoiseCurrent});
        break;
      }
    }
  }
}

int TNoiseDensity::At(const double* f, int count, double* power, double* gain) {
  const int size = solver_.Size();
  const int solved = solver_.Solve(f, count, outputRows_, x_.data(), w_.data());
  // A row of −1 stands for no equation and adds nothing to the transfer.
  const auto at = [](const std::complex<double>* w, int row) {
    return row >= 0 ? w[row] : std::complex<double>{};
  };
  const int sources = Sources();
  for (int l = 0; l < solved; ++l) {
    for (int o = 0; o < outputs_; ++o) {
      const std::complex<double>* w = w_.data() + (l * outputs_ + o) * size;
      double* p = power + (l * outputs_ + o) * sources;
      for (int s = 0; s < sources; ++s) {
        const TInjection& in = injections_[static_cast<std::size_t>(s)];
        // The source's right-hand side has +size in rowP and −size in rowQ, so its product with w
        // is the transfer; the squared magnitude makes the source's sign irrelevant.
        p[s] = std::norm(in.size * (at(w, in.rowP) - at(w, in.rowQ)));
      }
      gain[l * outputs_ + o] = std::abs(x_[static_cast<std::size_t>(l * size + outputRows_[o])]);
    }
  }
  return solved;
}
