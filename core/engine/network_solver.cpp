/*
 * Solves the network pencil at σ = j·f/1000, falling back in stages. A batch of points is factored
 * side by side; a lane that fails there is solved alone, and a point that fails alone goes through
 * AssembleSystem, which raises the fault it meets. Prepare has to run first, since it sets the
 * pencil, the sizes and the buffers. Calls share b_ and the factors in lu_, so Adjoint answers for
 * the latest single-point factorisation.
 */
#include "core/engine/network_solver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/float_error.h"

namespace {

bool AllFinite(const std::complex<double>* x, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(x[i].real()) || !std::isfinite(x[i].imag())) return false;
  }
  return true;
}

}  // namespace

double ReferenceFrequency(const TScale& scale) {
  const double a = std::fabs(scale.SBeg), b = std::fabs(scale.SEnd);
  // The roots are taken separately so that a small product cannot underflow to 0. A range of 10 to
  // 100000 Hz gives 1000 Hz, while 0 to 20000 Hz takes the branch below and gives 10000 Hz.
  if (a > 0 && b > 0 && std::isfinite(a * b)) return std::sqrt(a) * std::sqrt(b);
  const double larger = std::max(a, b);
  return larger > 0 && std::isfinite(larger) ? larger / 2 : 1000;
}

void TNetworkSolver::Prepare(const TCircuitModel& model, const TNodeMap& map, int unknownCount,
                             const TNetwork& net, int variant) {
  pencil_ = MakeNetworkPencil(model, map, unknownCount, net, variant);
  net_ = &net;
  n_ = unknownCount;
  reference_ = {0, ReferenceFrequency(model.ScFreq) / 1000};
  lu_.Prepare(pencil_.G, pencil_.C, reference_);
  b_.resize(static_cast<std::size_t>(lu_.Size()));
  batchB_.resize(static_cast<std::size_t>(lu_.Size() * TPencilLu::kBatch));
  batchX_.resize(batchB_.size());
}

void TNetworkSolver::RightSide(TComplex sigma, TComplex* b) const {
  for (int i = 0; i < lu_.Size(); ++i) b[i] = pencil_.b0(i) + sigma * pencil_.b1(i);
}

int TNetworkSolver::Solve(const double* f, int count, TComplex* x) {
  return Solve(f, count, {}, x, nullptr);
}

void TNetworkSolver::Adjoint(int row, TComplex* w) {
  std::fill(b_.begin(), b_.end(), TComplex{});
  b_[static_cast<std::size_t>(row)] = 1;
  lu_.SolveTransposed(b_.data(), w);
}

int TNetworkSolver::Solve(const double* f, int count, const std::vector<int>& rows, TComplex* x,
                          TComplex* w) {
  constexpr int kBatch = TPencilLu::kBatch;
  const int size = lu_.Size();
  const std::size_t adjoints = rows.size();
  TComplex sigma[kBatch];
  bool zero = false;
  // Lanes past the last point repeat it; their results are dropped.
  for (int l = 0; l < kBatch; ++l) {
    sigma[l] = {0, f[std::min(l, count - 1)] / 1000};
    zero = zero || sigma[l] == TComplex{};
  }
  // One point at 0 Hz sends the whole batch to the single path, so the points ahead of it are
  // still solved before it raises.
  const unsigned passed = zero ? 0 : lu_.FactorBatch(sigma);
  if (passed != 0) {
    for (int l = 0; l < kBatch; ++l) RightSide(sigma[l], batchB_.data() + l * size);
    lu_.SolveBatch(batchB_.data(), batchX_.data());
    batchW_.resize(batchB_.size() * adjoints);
    for (std::size_t r = 0; r < adjoints; ++r) {
      std::fill(batchB_.begin(), batchB_.end(), TComplex{});
      for (int l = 0; l < kBatch; ++l) batchB_[static_cast<std::size_t>(l * size + rows[r])] = 1;
      lu_.SolveTransposedBatch(batchB_.data(), batchW_.data() + r * batchB_.size());
    }
  }
  for (int l = 0; l < count; ++l) {
    const TComplex* lane = batchX_.data() + l * size;
    TComplex* laneW = w + static_cast<std::size_t>(l) * adjoints * size;
    if ((passed >> l & 1) != 0 && AllFinite(lane, size)) {
      std::copy(lane, lane + size, x + l * size);
      for (std::size_t r = 0; r < adjoints; ++r) {
        // batchW_ is ordered by row and then lane, w by lane and then row.
        const TComplex* from = batchW_.data() + r * batchB_.size() + l * size;
        std::copy(from, from + size, laneW + r * size);
      }
    } else if (Solve(f[l], x + l * size)) {
      // Adjoint reads the factors Solve has just left, so it has to run before the next point is
      // factored.
      for (std::size_t r = 0; r < adjoints; ++r) Adjoint(rows[r], laneW + r * size);
    } else {
      return l;
    }
  }
  return count;
}

bool TNetworkSolver::SolveAt(TComplex sigma, TComplex* x) {
  if (lu_.FactorFromReference(sigma) != TPencilLu::TFactor::Done) return false;
  RightSide(sigma, b_.data());
  lu_.Solve(b_.data(), x);
  // x is already written here, so after false it can hold values that are not finite.
  return AllFinite(x, lu_.Size());
}

bool TNetworkSolver::Solve(double f, TComplex* x) {
  const TComplex sigma(0, f / 1000);
  const int size = lu_.Size();
  TPencilLu::TFactor outcome = TPencilLu::TFactor::NotFinite;
  // At 0 Hz the nodal equations divide by the frequency: the checked set-up below raises that.
  if (f != 0) outcome = lu_.Factor(sigma);
  if (outcome == TPencilLu::TFactor::Done) {
    RightSide(sigma, b_.data());
    lu_.Solve(b_.data(), x);
    if (AllFinite(x, size)) return true;
  }
  // The checked set-up names a fault where it forms the terms, before a singular system counts.
  const auto sys = std::make_unique<TRealSystem>();
  // The assembled system is not solved; the call is made for its exceptions. If it raises none, a
  // singular pencil gives false, and otherwise a value was not finite.
  AssembleSystem(*net_, n_, f, *sys);
  if (outcome == TPencilLu::TFactor::Singular) return false;
  throw EFloatError(TFloatFault::Overflow);
}
