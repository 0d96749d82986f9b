#include "core/engine/results.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/base/checked_math.h"
#include "core/model/number_utils.h"

namespace {

constexpr double kMaxDouble = 1.7976931348623157E308;
constexpr double kMinDouble = 4.9406564584124654E-324;
constexpr double kInvPi = 0.31830988618379067154;
constexpr double kHalfPi = 1.5707963267948966;  // arctan of an infinite quotient
constexpr double kMargin = 0.05;
constexpr double kLowFactor = 0.95;
constexpr double kHighFactor = 1.05;
constexpr double kDecibelFloor = -200;
constexpr double kLogRange = 1E-6;
// The least linear span relative to the values' size: far above the rounding noise of a
// calculation, far below what a page can show.
constexpr double kLeastSpan = 1E-6;  // lower end of a logarithmic axis relative to the upper one

int Quadrant(double re, double im) {
  if (re >= 0) return im >= 0 ? 1 : 4;
  return im >= 0 ? 2 : 3;
}

// Half turns gained when the locus passes from one quadrant into a neighbouring one across the
// real axis on the left or leaves the first quadrant backwards.
int TurnChange(int from, int to) {
  if (from == 4 && to == 3) return -1;
  if (from == 3 && to == 4) return 1;
  if (from == 2 && to == 1) return -1;
  if (from == 1 && to == 2) return 1;
  return 0;
}

double PhaseDegrees(double re, double im, int turns) {
  if (re == 0 && im == 0) return 0;
  // On the imaginary axis the quotient's limit gives ±90°.
  const double angle = re == 0 ? (im > 0 ? kHalfPi : -kHalfPi) : std::atan(im / re);
  return (angle * kInvPi + turns) * 180;
}

// A jump straight into the opposite quadrant (H passing close to 0) leaves the quadrants no say
// on the way the locus turned; the principal difference of the two angles does. The turns are
// those that put the phase nearest to the previous one plus that difference, so that the phase
// stays the angle of H.
int TurnsAfterJump(double reFrom, double imFrom, double previous, double re, double im) {
  const double turn = 2 * std::numbers::pi;
  const double step = std::remainder(std::atan2(im, re) - std::atan2(imFrom, reFrom), turn);
  const double target = previous + step * kInvPi * 180;
  return static_cast<int>(std::lround((target - PhaseDegrees(re, im, 0)) / 180));
}

}  // namespace

void PhaseAndMagnitude(const TFreqData& real, const TFreqData& imag, int npkt, TFreqData& phase,
                       TFreqData& ampl) {
  int turns = 0;
  int last = 0;
  for (int k = 0; k <= npkt; ++k) {
    const double re = real.Data[k];
    const double im = imag.Data[k];
    const int q = Quadrant(re, im);
    if (k == 0) {
      turns = q == 2 ? 1 : q == 3 ? -1 : 0;
    } else if (std::abs(q - last) == 2) {
      turns = TurnsAfterJump(real.Data[k - 1], imag.Data[k - 1], phase.Data[k - 1], re, im);
    } else {
      turns += TurnChange(last, q);
    }
    last = q;
    phase.Data[k] = PhaseDegrees(re, im, turns);
    ampl.Data[k] = Magnitude(re, im);
  }
}

double Magnitude(double re, double im) {
  const double squares = re * re + im * im;
  if (std::isfinite(squares) && squares >= DBL_MIN) return std::sqrt(squares);
  // Squares beyond the range of a double: hypot keeps the magnitude that the parts have.
  return checked::Result(std::hypot(re, im));
}

void CurveMinMax(TFreqData& curve, int npkt) {
  curve.DMin = kMaxDouble;
  curve.DMax = kMinDouble;
  for (int k = 0; k <= npkt; ++k) {
    if (curve.Data[k] < curve.DMin) curve.DMin = curve.Data[k];
    if (curve.Data[k] > curve.DMax) curve.DMax = curve.Data[k];
  }
}

void AutoScale(TScale& scale, const TDataMatrix& matrix, int variants, int outputs, double size) {
  using namespace checked;
  if (!scale.Auto) return;
  double mn = kMaxDouble;
  double mx = kMinDouble;
  for (int v = 1; v <= variants; ++v) {
    for (int o = 1; o <= outputs; ++o) {
      const TFreqData& curve = matrix[CurveIndex(v, o)];
      if (curve.DMin < mn) mn = curve.DMin;
      if (curve.DMax > mx) mx = curve.DMax;
    }
  }
  if (scale.Mode == TScaleMode::scLin) {
    // A span within rounding noise of the values' size (curves that are all 0 leave the maximum
    // at the search's start, the smallest positive double) is the single value it stands for:
    // noise spread over the page would draw a zig-zag of nothing.
    const double least = kLeastSpan * std::max({std::abs(mn), std::abs(mx), size});
    if (Sub(mx, mn) <= least || mx - mn < DBL_MIN) {
      const double middle = mn / 2 + mx / 2;
      const double half = std::max(0.5, least / 2);
      mn = Sub(middle, half);
      mx = Add(middle, half);
    }
    const double d = Mul(Sub(mx, mn), kMargin);
    mn = Sub(mn, d);
    mx = Add(mx, d);
  } else {
    if (mn == mx) {
      mn = Mul(mn, kLowFactor);
      mx = Mul(mx, kHighFactor);
    }
    mn = mn / 2;
    mx = Mul(mx, 2);
  }
  // A logarithmic axis cannot reach 0: its lower end is then a millionth of the upper one, and
  // without any positive value at all the axis spans 1E-6 .. 1.
  if (scale.Mode == TScaleMode::scLog && mn <= 0) {
    if (mx <= 2 * kMinDouble) mx = 1;
    mn = mx * kLogRange;
  }
  if (scale.Mode != TScaleMode::scdB) {
    scale.SBeg = mn;
    scale.SEnd = mx;
    return;
  }
  scale.SBeg = ToDecibel(mn);
  scale.SEnd = ToDecibel(mx);
  // Magnitudes that are all at or below the floor would turn the axis upside down.
  if (scale.SEnd <= scale.SBeg) scale.SEnd = 0;
}

double ToDecibel(double x) { return x > 0 ? 20 * Log10(x) : kDecibelFloor; }
