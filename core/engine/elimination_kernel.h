#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "core/engine/elimination_plan.h"

namespace elimination {

// |z| up to a factor √2, without the square root and without overflow.
inline double Magnitude(double re, double im) { return std::max(std::fabs(re), std::fabs(im)); }

// 1 / z: one division where |z|² is a normal number, else scaled so that the square neither
// overflows nor underflows.
inline void Inverse(double re, double im, double& ir, double& ii) {
  const double d = re * re + im * im;
  if (std::isnormal(d)) {
    const double q = 1 / d;
    ir = re * q;
    ii = -im * q;
    return;
  }
  const double scale = 1 / Magnitude(re, im), ar = re * scale, ai = im * scale;
  const double q = scale / (ar * ar + ai * ai);
  ir = ar * q;
  ii = -ai * q;
}

// A power of two within a factor of 2 of 1/x, so that scaling by it is exact, taken from x's
// exponent bits; 1 for 0, a subnormal x and what is not finite.
inline double InverseScale(double x) {
  const uint64_t exponent = (std::bit_cast<uint64_t>(x) >> 52) & 0x7ff;
  if (!(x > 0) || exponent == 0 || exponent == 0x7ff) return 1.0;
  // x lies in [2^(e − 1023), 2^(e − 1022)); 2^(1023 − e) has the exponent field 2046 − e.
  return std::bit_cast<double>((2046 - exponent) << 52);
}

// N doubles side by side, one per point of a batch: the compiler's vectors, so that the lanes'
// arithmetic runs in SIMD registers whatever the instruction set.
template <int N>
struct TLaneType {
  typedef double type __attribute__((vector_size(N * sizeof(double))));
};
// One point alone is a plain double, which the compiler keeps in registers as it may not a
// vector of one.
template <>
struct TLaneType<1> {
  using type = double;
};
template <int N>
using TLanes = typename TLaneType<N>::type;

}  // namespace elimination

// The numbers of a plan's factorisation at N points at once, the N lanes of every element side by
// side, so that the points share the plan's index lists and the lanes' arithmetic runs in SIMD
// registers. Each lane takes the operations of a factorisation of its point alone (N = 1) in the
// same order, so its results have the same bits. Rows are scaled at each point by powers of two
// to a largest element near 1 (exactly: only the pivots' check sees the scaling).
template <int N>
class TEliminationKernel {
 public:
  using TComplex = std::complex<double>;
  using Lanes = elimination::TLanes<N>;

  // Replays the plan at σ[0..N). Returns the lanes (bit l for lane l) whose every pivot passed:
  // not 0 and, with the check, at least `keep` times the largest element below it.
  unsigned Factor(const TEliminationPlan& plan, int size, const TComplex* sigma, double keep,
                  bool check) {
    Load(plan, size, sigma);
    Lanes* re = re_.data();
    Lanes* im = im_.data();
    unsigned passed = (1u << N) - 1;
    for (int k = 0; k < size; ++k) {
      const int p = plan.pivot[k];
      passed &= PivotsPass(plan, k, re[p], im[p], keep, check);
      if (passed == 0) return 0;
      Invert(re[p], im[p], invRe_[k], invIm_[k]);
      const Lanes ir = invRe_[k], ii = invIm_[k];
      const int* target = plan.target.data() + plan.tBegin[k];
      for (int e = plan.lBegin[k]; e < plan.lBegin[k + 1]; ++e) {
        const int s = plan.lSlot[e];
        const Lanes mr = re[s] * ir - im[s] * ii, mi = re[s] * ii + im[s] * ir;
        re[s] = mr;
        im[s] = mi;
        for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u, ++target) {
          const int from = plan.uSlot[u];
          re[*target] -= mr * re[from] - mi * im[from];
          im[*target] -= mr * im[from] + mi * re[from];
        }
      }
    }
    return passed;
  }

  // After Factor: x[l·size + i] = (G + σ[l]·C)⁻¹·b of lane l, b at b[l·size + i] likewise.
  void Solve(const TEliminationPlan& plan, int size, const TComplex* b, TComplex* x) {
    Start(size);
    for (int k = 0; k < size; ++k) {
      const int row = plan.rowOf[k];
      for (int l = 0; l < N; ++l) {
        Set(yr_[k], l, Get(scale_[row], l) * b[l * size + row].real());
        Set(yi_[k], l, Get(scale_[row], l) * b[l * size + row].imag());
      }
    }
    for (int k = 0; k < size; ++k) {
      for (int e = plan.lBegin[k]; e < plan.lBegin[k + 1]; ++e) {
        SubtractProduct(yr_[plan.lRow[e]], yi_[plan.lRow[e]], plan.lSlot[e], yr_[k], yi_[k]);
      }
    }
    for (int k = size - 1; k >= 0; --k) {
      Lanes sr = yr_[k], si = yi_[k];
      for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u) {
        SubtractProduct(sr, si, plan.uSlot[u], yr_[plan.uCol[u]], yi_[plan.uCol[u]]);
      }
      Divide(k, sr, si, yr_[k], yi_[k]);
    }
    for (int k = 0; k < size; ++k) {
      for (int l = 0; l < N; ++l) x[l * size + plan.colOf[k]] = {Get(yr_[k], l), Get(yi_[k], l)};
    }
  }

  // With P·S·(G + σC)·Q = L·U: Uᵀ·t = Qᵀ·b, then Lᵀ·w = t, and x = S·Pᵀ·w.
  void SolveTransposed(const TEliminationPlan& plan, int size, const TComplex* b, TComplex* x) {
    Start(size);
    for (int k = 0; k < size; ++k) {
      for (int l = 0; l < N; ++l) {
        Set(yr_[k], l, b[l * size + plan.colOf[k]].real());
        Set(yi_[k], l, b[l * size + plan.colOf[k]].imag());
      }
    }
    for (int k = 0; k < size; ++k) {
      const Lanes sr = yr_[k], si = yi_[k];
      Divide(k, sr, si, yr_[k], yi_[k]);
      for (int u = plan.uBegin[k]; u < plan.uBegin[k + 1]; ++u) {
        SubtractProduct(yr_[plan.uCol[u]], yi_[plan.uCol[u]], plan.uSlot[u], yr_[k], yi_[k]);
      }
    }
    for (int k = size - 1; k >= 0; --k) {
      for (int e = plan.lBegin[k]; e < plan.lBegin[k + 1]; ++e) {
        SubtractProduct(yr_[k], yi_[k], plan.lSlot[e], yr_[plan.lRow[e]], yi_[plan.lRow[e]]);
      }
    }
    for (int k = 0; k < size; ++k) {
      const int row = plan.rowOf[k];
      for (int l = 0; l < N; ++l) {
        const double scale = Get(scale_[row], l);
        x[l * size + row] = {scale * Get(yr_[k], l), scale * Get(yi_[k], l)};
      }
    }
  }

 private:
  // Lane l of v.
  static double Get(const Lanes& v, int l) {
    if constexpr (N == 1) return v;
    else return v[l];
  }
  static void Set(Lanes& v, int l, double x) {
    if constexpr (N == 1) v = x;
    else v[l] = x;
  }

  // The elements at each lane's σ, each row scaled to a largest element near 1.
  void Load(const TEliminationPlan& plan, int size, const TComplex* sigma) {
    const auto slots = static_cast<std::size_t>(plan.slots);
    re_.resize(slots);
    im_.resize(slots);
    invRe_.resize(static_cast<std::size_t>(size));
    invIm_.resize(static_cast<std::size_t>(size));
    scale_.assign(static_cast<std::size_t>(size), Lanes{});
    for (int s = 0; s < plan.slots; ++s) {
      Lanes& largest = scale_[plan.slotRow[s]];
      for (int l = 0; l < N; ++l) {
        const double r = plan.g[s] + sigma[l].real() * plan.c[s], i = sigma[l].imag() * plan.c[s];
        Set(re_[s], l, r);
        Set(im_[s], l, i);
        Set(largest, l, std::max(Get(largest, l), elimination::Magnitude(r, i)));
      }
    }
    for (Lanes& scale : scale_) {
      for (int l = 0; l < N; ++l) Set(scale, l, elimination::InverseScale(Get(scale, l)));
    }
    for (int s = 0; s < plan.slots; ++s) {
      re_[s] *= scale_[plan.slotRow[s]];
      im_[s] *= scale_[plan.slotRow[s]];
    }
  }

  // 1 / pivot in every lane, as elimination::Inverse gives it: one division where |pivot|² is a
  // normal number, as it is but for the rare far ends of the range.
  static void Invert(const Lanes& pr, const Lanes& pi, Lanes& ir, Lanes& ii) {
    const Lanes d = pr * pr + pi * pi;
    bool normal = true;
    for (int l = 0; l < N; ++l) normal = normal && std::isnormal(Get(d, l));
    if (normal) {
      const Lanes q = 1.0 / d;
      ir = pr * q;
      ii = -pi * q;
      return;
    }
    for (int l = 0; l < N; ++l) {
      double r, i;
      elimination::Inverse(Get(pr, l), Get(pi, l), r, i);
      Set(ir, l, r);
      Set(ii, l, i);
    }
  }

  unsigned PivotsPass(const TEliminationPlan& plan, int k, const Lanes& pr, const Lanes& pi,
                      double keep, bool check) const {
    Lanes largest{};
    if (check) {
      for (int e = plan.lBegin[k]; e < plan.lBegin[k + 1]; ++e) {
        const Lanes& lr = re_[plan.lSlot[e]];
        const Lanes& li = im_[plan.lSlot[e]];
        for (int l = 0; l < N; ++l) {
          const double size = elimination::Magnitude(Get(lr, l), Get(li, l));
          Set(largest, l, std::max(Get(largest, l), size));
        }
      }
    }
    unsigned passed = 0;
    for (int l = 0; l < N; ++l) {
      const double pivot = elimination::Magnitude(Get(pr, l), Get(pi, l));
      if (pivot > 0 && pivot >= keep * Get(largest, l)) passed |= 1u << l;
    }
    return passed;
  }

  void Start(int size) {
    yr_.resize(static_cast<std::size_t>(size));
    yi_.resize(static_cast<std::size_t>(size));
  }

  // z −= a·y with the element a of the factors in slot s, lane by lane.
  void SubtractProduct(Lanes& zr, Lanes& zi, int s, const Lanes& yr, const Lanes& yi) const {
    const Lanes& ar = re_[s];
    const Lanes& ai = im_[s];
    zr -= ar * yr - ai * yi;
    zi -= ar * yi + ai * yr;
  }

  // y = s / pivot of step k.
  void Divide(int k, const Lanes& sr, const Lanes& si, Lanes& yr, Lanes& yi) const {
    const Lanes& ir = invRe_[k];
    const Lanes& ii = invIm_[k];
    yr = sr * ir - si * ii;
    yi = sr * ii + si * ir;
  }

  std::vector<Lanes> re_, im_;        // the factors' elements, by slot
  std::vector<Lanes> invRe_, invIm_;  // 1 / pivot, by step
  std::vector<Lanes> scale_;          // of each row
  std::vector<Lanes> yr_, yi_;        // a solution in step order
};
