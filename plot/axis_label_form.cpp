#include "plot/axis_label_form.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/number_utils.h"
#include "plot/winplot.h"

namespace {

// More digits than this the label forms cannot write.
constexpr int kMaxLabelDigits = 8;
// A double reads back exactly with this many significant digits.
constexpr int kMaxExponentDigits = 17;
// Digits below the first that a step off the series 1, 2, 5 may need.
constexpr int kMaxStepDigits = 6;

// The value a label text shows, its raised exponent included; NaN when it shows none.
double ShownValue(std::string text) {
  const std::string times = "\u00B710^";
  for (auto at = text.find(times); at != std::string::npos; at = text.find(times)) {
    text.replace(at, times.size(), "E");
  }
  std::erase_if(text, [](char ch) { return ch == '_' || ch == '^'; });
  double value = 0;
  return PrefixStrToFloat(text, ',', value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// Whether a label text names its value: off by less than half its last digit.
bool Names(const std::string& text, const TLabelValue& l) {
  return std::abs(ShownValue(text) - l.v) < l.q / 2;
}

// The scientific form with a raised exponent (1,5·10^-17), with as many digits as name the
// value: for values that no digit count of the label forms writes, beyond their prefixes or with
// more than eight significant digits.
std::string ExponentLabel(const TLabelValue& l) {
  std::string text;
  for (int p = 1; p <= kMaxExponentDigits; ++p) {
    const std::string e = FloatToStrSep(TFloatFormat::Exponent, p, 1, ',', l.v);
    const std::size_t at = e.find('E');
    text = e.substr(0, at) + "\u00B710^" + std::to_string(std::stoi(e.substr(at + 1))) + "_";
    if (Names(text, l)) break;
  }
  return text;
}

}  // namespace

double LastDigit(double step) {
  double q = std::pow(10.0, FloorVal(std::log10(step) + 1e-9));
  for (int i = 0; i < kMaxStepDigits; ++i) {
    const double units = step / q;
    if (std::abs(units - std::nearbyint(units)) < 1e-6 * units) break;
    q /= 10;
  }
  return q;
}

std::string TAxisLabelForm::Text(double v, int k) const {
  if (style_.Has(TAxisStyle::asPrefix)) return FloatToPrefixStr(k, "", ',', v);
  if (style_.Has(TAxisStyle::asFixed)) return FloatToSigStr(k, ',', v);
  return TPlot::FloatToPlotStr(v, k);
}

std::string TAxisLabelForm::Named(const TLabelValue& l, int k) const {
  std::string text = Text(l.v, k);
  return Names(text, l) ? text : ExponentLabel(l);
}

int TAxisLabelForm::NamingDigits(int k, const std::vector<TLabelValue>& values) const {
  const auto allNamed = [&](int digits) {
    return std::all_of(values.begin(), values.end(),
                       [&](const TLabelValue& l) { return Names(Text(l.v, digits), l); });
  };
  if (allNamed(k)) return k;
  // Counts below 2 round to integers or act as 2; more digits begin at 2.
  for (int digits = std::max(k + 1, 2); digits <= kMaxLabelDigits; ++digits) {
    if (allNamed(digits)) return digits;
  }
  return k;
}
