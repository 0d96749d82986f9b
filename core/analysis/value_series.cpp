/*
 * Converts between values and the indices of a series that runs through all decades. SeriesValue
 * is the reference: FloorIndex estimates an index by logarithm and corrects it against
 * SeriesValue, and NearestIndex and StepIndex build on FloorIndex. The E series read their
 * mantissas from tables, while the fine grid is computed as a power of ten.
 */
#include "core/analysis/value_series.h"

#include <array>
#include <cmath>
#include <span>

namespace {

// The mantissas of a decade as whole numbers: two digits (E6 … E24) or three (E48, E96).
constexpr std::array<int16_t, 6> kE6 = {10, 15, 22, 33, 47, 68};
constexpr std::array<int16_t, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int16_t, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                          33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int16_t, 48> kE48 = {
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205,
    215, 226, 237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442,
    464, 487, 511, 536, 562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::array<int16_t, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
constexpr int kFineSteps = 1000;

std::span<const int16_t> Mantissas(TValueSeries series) {
  switch (series) {
    case TValueSeries::E6: return kE6;
    case TValueSeries::E12: return kE12;
    case TValueSeries::E24: return kE24;
    case TValueSeries::E48: return kE48;
    case TValueSeries::E96: return kE96;
    case TValueSeries::Fine: break;
  }
  // The fine grid has no table; SeriesSteps and SeriesValue handle it before they ask for one.
  return {};
}

// 10^k; exact, and so the quotients below correctly rounded, up to 10^22.
double PowerOfTen(int k) {
  // Filled once, on the first call. The index k must not be negative, so callers divide by a
  // positive power instead.
  static const std::array<double, 23> exact = [] {
    std::array<double, 23> p{};
    double v = 1;
    for (double& e : p) {
      e = v;
      v *= 10;
    }
    return p;
  }();
  return k < static_cast<int>(exact.size()) ? exact[k] : std::pow(10.0, k);
}

// Rounds towards −∞, where the plain division rounds towards 0: index −1 on E12 gives decade −1,
// not 0, and so leaves mantissa place 11.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

}  // namespace

const char* SeriesName(TValueSeries series) {
  switch (series) {
    case TValueSeries::E6: return "E6";
    case TValueSeries::E12: return "E12";
    case TValueSeries::E24: return "E24";
    case TValueSeries::E48: return "E48";
    case TValueSeries::E96: return "E96";
    case TValueSeries::Fine: break;
  }
  return "stufenlos";
}

int SeriesSteps(TValueSeries series) {
  return series == TValueSeries::Fine ? kFineSteps : static_cast<int>(Mantissas(series).size());
}

double SeriesValue(TValueSeries series, int index) {
  const int n = SeriesSteps(series);
  if (series == TValueSeries::Fine) return std::pow(10.0, static_cast<double>(index) / n);
  const int decade = FloorDiv(index, n);
  const double mantissa = Mantissas(series)[index - decade * n];
  // The mantissa's digits beyond the first make a whole number of it.
  const int exponent = decade - (mantissa >= 100 ? 2 : 1);
  // One multiplication or division by an exact power rounds only once; a factor like 0.01 would
  // already be rounded itself. Index −1 on E12 has mantissa 82 and exponent −2, so 82 / 100 =
  // 0.82.
  return exponent >= 0 ? mantissa * PowerOfTen(exponent) : mantissa / PowerOfTen(-exponent);
}

int FloorIndex(TValueSeries series, double x) {
  // Written as a negation so that a NaN is caught too.
  if (!(x > 0) || !std::isfinite(x)) return 0;
  // The logarithm places x within an index or two; the exact values decide.
  int index = static_cast<int>(std::floor(std::log10(x) * SeriesSteps(series)));
  while (SeriesValue(series, index) > x) --index;
  while (SeriesValue(series, index + 1) <= x) ++index;
  // Here the value at index is at most x and the next one is above it.
  return index;
}

int NearestIndex(TValueSeries series, double x) {
  const int below = FloorIndex(series, x);
  const double low = SeriesValue(series, below);
  if (low == x) return below;
  // Compares ratios, not differences: 1.1 on E12 lies 1.1 times above 1.0 but only 1.09 times
  // below 1.2, so 1.2 wins. A tie goes to the lower index.
  return x / low <= SeriesValue(series, below + 1) / x ? below : below + 1;
}

double SnapToSeries(TValueSeries series, double x) {
  return series == TValueSeries::Fine ? x : SeriesValue(series, NearestIndex(series, x));
}

int StepIndex(TValueSeries series, double x, int steps) {
  const int below = FloorIndex(series, x);
  if (steps >= 0 || SeriesValue(series, below) == x) return below + steps;
  // Between two values the count starts from the upper one: from 1.3 on E12, one step down gives
  // 1.2, not 1.0.
  return below + 1 + steps;
}
