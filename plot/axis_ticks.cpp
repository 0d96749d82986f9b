#include "plot/axis_ticks.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/model/number_utils.h"
#include "plot/round_half_even.h"

// The subdivisions of a decade on a logarithmic axis, from the densest to the sparsest: coarse
// ticks at 1, 1 + h, ..., 1 + last·h. Pattern 8 comes in two forms: its own, with every coarse tick
// labelled, and the one for ranges of two decades begun, with labels at 1 to 5 only.
enum class TLogPattern { p89, p44, p17, p8, p8TwoDecades, p1, p0 };

namespace {

constexpr int kAutoDigits = -999;
// More fine steps than this cannot be told apart on any page; such an axis gets its line only.
constexpr double kMaxLinearSteps = 10000;
// Each sparser spacing at least doubles; this many leave at most one label on any scale.
constexpr int kMaxSparserSteps = 64;

struct TLogSteps {
  int last;
  double h;
};

TLogSteps LogSteps(TLogPattern pattern) {
  switch (pattern) {
    case TLogPattern::p89: return {89, 0.1};
    case TLogPattern::p44: return {44, 0.2};
    case TLogPattern::p17: return {17, 0.5};
    case TLogPattern::p8:
    case TLogPattern::p8TwoDecades: return {8, 1};
    case TLogPattern::p1: return {1, 4};
    default: return {0, 9};
  }
}

// The pattern of a range with the ratio R that begins D decades.
TLogPattern LogPattern(double R, int D) {
  if (R <= 2) return TLogPattern::p89;
  if (R <= 5) return TLogPattern::p44;
  if (R <= 20) return TLogPattern::p17;
  if (R <= 100) return D == 2 ? TLogPattern::p8TwoDecades : TLogPattern::p8;
  if (R <= 500000) return TLogPattern::p1;
  return TLogPattern::p0;
}

// Row I of a pattern: fine step o, number of fine ticks E, whether the coarse tick is labelled.
struct TLogRow {
  double o;
  int E;
  bool label;
};

TLogRow LogRow(TLogPattern pattern, int I) {
  switch (pattern) {
    case TLogPattern::p89:
      return I < 25 ? TLogRow{0.025, 3, true} : TLogRow{0.05, 1, I % 2 == 0};
    case TLogPattern::p44:
      return I < 12 ? TLogRow{0.05, 3, true} : TLogRow{0.1, 1, I % 5 == 0};
    case TLogPattern::p17:
      return I < 5 ? TLogRow{0.1, 4, true} : TLogRow{0.25, 1, I % 2 == 0};
    case TLogPattern::p8:
      return I < 5 ? TLogRow{0.1, 9, true} : TLogRow{0.2, 4, true};
    case TLogPattern::p8TwoDecades:
      return I < 5 ? TLogRow{0.2, 4, true} : TLogRow{0.5, 1, false};
    case TLogPattern::p1:
      return I == 0 ? TLogRow{0.5, 7, true} : TLogRow{1, 4, true};
    default:
      return {1, 9, true};
  }
}

// The spacing after S in the series 1, 2, 5, 10, 20, ... that is a whole multiple of G, so that
// labels stay on ticks; twice S where G lies outside the series.
double SparserSpacing(double S, double G) {
  const double decade = std::pow(10.0, FloorVal(std::log10(S)));
  for (const double c : {2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
    const double next = c * decade;
    if (next > S * (1 + 1e-9) && std::abs(ModTol(next, G)) < 1e-6 * G) return next;
  }
  return 2 * S;
}

std::size_t LabelCount(const std::vector<TAxisTick>& ticks) {
  std::size_t count = 0;
  for (const TAxisTick& t : ticks) count += !t.label.empty();
  return count;
}

}  // namespace

double CoarseSpacing(double span) {
  // An empty or unmappable range has no spacing; an axis drawn with 0 gets its line only.
  if (span == 0 || !std::isfinite(span)) return 0;
  const double b = std::pow(10.0, FloorVal(std::log10(span) - 0.05));
  const double a = span / b;
  if (a <= 2.1) return 0.5 * b;
  if (a <= 5.1) return b;
  return 2 * b;
}

TAxisTicks::TAxisTicks(double from, double to, TAxisStyles style, int digits, TLabelsFit fits)
    : low_(std::min(from, to)),
      high_(std::max(from, to)),
      sum_(from + to),
      style_(style),
      form_(style),
      text_(!style.Has(TAxisStyle::asNoText)),
      digits_(digits),
      fits_(std::move(fits)) {}

std::vector<TAxisTick> TAxisTicks::Linear(double Grob, int Teil) const {
  const double G = std::abs(Grob);
  const double f = G / std::abs(Teil);
  if (!(f > 0 && std::isfinite(f))) return {};
  return LinearTicks(LabelledSpacing(G, f), f);
}

template <typename Visit>
void TAxisTicks::ForEachLinearStep(double G, double f, Visit visit) const {
  const double k0 = FloorVal(low_ / f - 0.1);
  const double k1 = FloorVal(high_ / f + 0.1);
  const double count = std::nearbyint(std::abs(k1 - k0));
  if (!(count <= kMaxLinearSteps)) return;
  // Ends that are multiples of the fine step count as inside despite rounding errors of v.
  const double tolerance = 1e-6 * f;
  for (int i = 0; i <= static_cast<int>(count); ++i) {
    const double v = k0 * f + i * f;
    if (v < low_ - tolerance || v > high_ + tolerance) continue;
    // Nearest multiple of G rather than ModTol: its relative tolerance misses the multiples of
    // a step below a millionth of their value.
    visit(v, std::abs(v - G * std::nearbyint(v / G)) < 0.5 * f);
  }
}

std::vector<TAxisTick> TAxisTicks::LinearTicks(double G, double f) const {
  std::vector<TAxisTick> ticks;
  const int k = LinearDigits(G, f);
  ForEachLinearStep(G, f, [&](double v, bool coarse) {
    const bool labelled = coarse && Labelled(v, f);
    ticks.push_back({v, coarse, labelled ? form_.Named(LinearValue(v, G, f), k) : ""});
  });
  return ticks;
}

double TAxisTicks::LabelledSpacing(double G, double f) const {
  double S = G;
  for (int step = 0; text_ && step < kMaxSparserSteps; ++step) {
    const std::vector<TAxisTick> ticks = LinearTicks(S, f);
    if (LabelCount(ticks) < 2 || fits_(ticks)) break;
    S = SparserSpacing(S, G);
  }
  return S;
}

// The automatic count grows with the magnitude of the labels. A range symmetric about zero has
// no mean to measure, so its span stands in for the sum of its ends. A range about zero has a
// small sum for its step, so the count is raised until every label names its value.
int TAxisTicks::LinearDigits(double G, double f) const {
  int digits = digits_;
  if (digits == kAutoDigits) {
    const double magnitude = sum_ != 0 ? std::abs(sum_) : high_ - low_;
    digits = RoundHalfEven(std::log10(magnitude * 2 / G) + 1);
  }
  return form_.NamingDigits(digits, LinearValues(G, f));
}

std::vector<TLabelValue> TAxisTicks::LinearValues(double G, double f) const {
  std::vector<TLabelValue> values;
  ForEachLinearStep(G, f, [&](double v, bool coarse) {
    if (coarse && Labelled(v, f)) values.push_back(LinearValue(v, G, f));
  });
  return values;
}

// A value within rounding of 0 is 0.
TLabelValue TAxisTicks::LinearValue(double v, double G, double f) const {
  return {std::abs(v) < 0.1 * f ? 0 : v, LastDigit(G)};
}

bool TAxisTicks::Labelled(double v, double f) const {
  return text_ && !(style_.Has(TAxisStyle::asNoZero) && std::abs(v) < f);
}

std::vector<TAxisTick> TAxisTicks::Logarithmic() const {
  // Only a positive range has decades to divide.
  if (!(low_ > 0 && high_ > low_ && std::isfinite(high_))) return {};
  const double R = high_ / low_;
  TLogPattern pattern = LogPattern(R, static_cast<int>(std::trunc(std::log10(R))) + 1);
  std::vector<TAxisTick> ticks = LogTicks(pattern);
  while (text_ && pattern != TLogPattern::p0 && !fits_(ticks)) {
    pattern = static_cast<TLogPattern>(static_cast<int>(pattern) + 1);
    ticks = LogTicks(pattern);
  }
  return ticks;
}

template <typename Visit>
void TAxisTicks::ForEachLogStep(TLogPattern pattern, Visit visit) const {
  const int D = static_cast<int>(std::trunc(std::log10(high_ / low_))) + 1;
  const int e0 = static_cast<int>(FloorVal(std::log10(low_) + 0.001));
  const TLogSteps steps = LogSteps(pattern);
  for (int t = 0; t <= D; ++t) {
    const double decade = std::pow(10.0, t + e0);
    const double q = LastDigit(steps.h) * decade;
    for (int I = 0; I <= steps.last; ++I) {
      const TLogRow row = LogRow(pattern, I);
      for (int j = 0; j <= row.E; ++j) {
        const double v = decade * (1 + I * steps.h + j * row.o);
        if (low_ < v && v < high_) visit(v, j, row, q);
      }
    }
  }
}

// The digit count of every label is 0, raised where labels would not name their values.
std::vector<TAxisTick> TAxisTicks::LogTicks(TLogPattern pattern) const {
  std::vector<TAxisTick> ticks;
  const int k = form_.NamingDigits(0, LogValues(pattern));
  ForEachLogStep(pattern, [&](double v, int j, const TLogRow& row, double q) {
    const bool labelled = j == 0 && text_ && row.label;
    ticks.push_back({v, j == 0, labelled ? form_.Named({v, q}, k) : ""});
  });
  return ticks;
}

std::vector<TLabelValue> TAxisTicks::LogValues(TLogPattern pattern) const {
  std::vector<TLabelValue> values;
  ForEachLogStep(pattern, [&](double v, int j, const TLogRow& row, double q) {
    if (j == 0 && text_ && row.label) values.push_back({v, q});
  });
  return values;
}
