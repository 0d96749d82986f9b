#include "diagram/curve_colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The lightness of the first and the last value: dark enough to stand out on white, light enough
// to keep a colour; 20 values lie 2.6 apart, still distinct in grey print.
constexpr double kDarkest = 28;
constexpr double kLightest = 78;
// More chroma than this makes light colours garish.
constexpr double kMaxChroma = 70;

// The reference white D65.
constexpr std::array<double, 3> kWhite = {0.95047, 1.0, 1.08883};
constexpr double kDelta = 6.0 / 29;

using TVector = std::array<double, 3>;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double FromLinear(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

double LabF(double t) {
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29;
}

double LabFInverse(double t) {
  return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29);
}

// Linear sRGB of a colour 0x00BBGGRR.
TVector LinearRgb(TColor color) {
  const auto channel = [&](int shift) { return ToLinear(((color >> shift) & 0xFF) / 255.0); };
  return {channel(0), channel(8), channel(16)};
}

TVector Lab(TColor color) {
  const TVector c = LinearRgb(color);
  const TVector xyz = {0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2],
                       0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2],
                       0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]};
  const double fx = LabF(xyz[0] / kWhite[0]), fy = LabF(xyz[1] / kWhite[1]);
  const double fz = LabF(xyz[2] / kWhite[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear sRGB of a CIELAB colour; components outside 0..1 where the screen cannot show it.
TVector LinearFromLab(const TVector& lab) {
  const double fy = (lab[0] + 16) / 116;
  const TVector xyz = {kWhite[0] * LabFInverse(fy + lab[1] / 500), kWhite[1] * LabFInverse(fy),
                       kWhite[2] * LabFInverse(fy - lab[2] / 200)};
  return {3.2404542 * xyz[0] - 1.5371385 * xyz[1] - 0.4985314 * xyz[2],
          -0.9692660 * xyz[0] + 1.8760108 * xyz[1] + 0.0415560 * xyz[2],
          0.0556434 * xyz[0] - 0.2040259 * xyz[1] + 1.0572252 * xyz[2]};
}

bool InGamut(const TVector& c) {
  constexpr double kTolerance = 1e-9;
  return std::all_of(c.begin(), c.end(),
                     [](double v) { return v >= -kTolerance && v <= 1 + kTolerance; });
}

TColor ToColor(const TVector& linear) {
  TColor color = 0;
  for (int i = 0; i < 3; ++i) {
    const double c = std::clamp(FromLinear(std::clamp(linear[i], 0.0, 1.0)), 0.0, 1.0);
    color |= static_cast<TColor>(std::lround(c * 255)) << (8 * i);
  }
  return color;
}

}  // namespace

double Lightness(TColor color) { return Lab(color)[0]; }

TColor FamilyColor(TColor hue, double t) {
  const TVector lab = Lab(hue);
  const double angle = std::atan2(lab[2], lab[1]);
  const double L = kDarkest + (kLightest - kDarkest) * std::clamp(t, 0.0, 1.0);
  const auto at = [&](double chroma) {
    return LinearFromLab({L, chroma * std::cos(angle), chroma * std::sin(angle)});
  };
  // Less chroma at the same lightness where the screen cannot show the hue's own: the lightness,
  // and with it the grey, stays as graded. A grey is always shown.
  double low = 0, high = std::min(std::hypot(lab[1], lab[2]), kMaxChroma);
  if (!InGamut(at(high))) {
    for (int i = 0; i < 30; ++i) {
      const double mid = (low + high) / 2;
      (InGamut(at(mid)) ? low : high) = mid;
    }
    high = low;
  }
  return ToColor(at(high));
}

TColor CurveColor(const TCircuitModel& model, int variant, int output) {
  if (variant == 1) return model.CvFixColors[output];
  const TColor pale = model.CvVarColors[output];
  if (!model.CvVarGraded) return pale;
  const int values = std::clamp(model.VarCount, 1, kMaxVarValues);
  // A single value stands in the family's middle.
  const double t = values == 1 ? 0.5 : static_cast<double>(variant - 2) / (values - 1);
  return FamilyColor(pale, t);
}
