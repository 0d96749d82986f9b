// Every axis label names the value of the tick it stands on: its text, read back, differs from
// that value by less than half the last digit of the step between neighbouring labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "plot/recording_surface.h"
#include "plot/winplot.h"
#include "tests/case_name.h"

namespace {

// A plot that keeps every text it draws with its point in user coordinates.
class TLabelPlot : public TPlot {
 public:
  struct TCall {
    double x, y;
    std::string text;
  };

  using TPlot::TPlot;

  void PlotColStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                  TColor Farbe) override {
    calls.push_back({X, Y, S});
    TPlot::PlotColStr(X, Y, S, Format, Align, Farbe);
  }

  std::vector<TCall> calls;
};

// The number a label shows, read the way a reader does: decimal comma, a prefix letter at the
// end, or a raised exponent after "·10". NaN for any other text.
double ReadLabel(std::string text) {
  const std::vector<std::pair<std::string, double>> prefixes = {
      {"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"\u00B5", 1e-6}, {"m", 1e-3},
      {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}};
  double factor = 1;
  for (const auto& [letter, f] : prefixes) {
    if (text.size() > letter.size() && text.ends_with(letter)) {
      text.resize(text.size() - letter.size());
      factor = f;
    }
  }
  std::string number;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 5, "\u00B710^") == 0) {  // the middle dot takes two bytes
      number += 'e';
      i += 4;
    } else if (text[i] == ',') {
      number += '.';
    } else if (text[i] != '_') {
      number += text[i];
    }
  }
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  return !number.empty() && *end == '\0' ? value * factor : std::nan("");
}

// The place value of the last digit of a step between label values: 0.1 for 0.5, 10 for 20.
double LastDigitOf(double step) {
  double digit = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  while (std::abs(step / digit - std::round(step / digit)) > 1e-6 * step / digit) digit /= 10;
  return digit;
}

struct NamingCase {
  const char* what;
  TScaleTypes types;
  double scanf, scend;
  TAxisStyles style;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.what; }

constexpr TScaleTypes kHorLin{TScaleType::stLin, TScaleType::stHor};
constexpr TScaleTypes kVertLin{TScaleType::stLin, TScaleType::stVert};
constexpr TScaleTypes kHorLog{TScaleType::stLog, TScaleType::stHor};
constexpr TScaleTypes kVertLog{TScaleType::stLog, TScaleType::stVert};
constexpr TAxisStyles kPrefix{TAxisStyle::asPrefix};
constexpr TAxisStyles kFixed{TAxisStyle::asFixed};
constexpr TAxisStyles kPlotForm{};

class AxisLabelValueTest : public ::testing::TestWithParam<NamingCase> {
 protected:
  TRecordingSurface surface_;
  TLabelPlot plot_{&surface_};
};

// Regression: on the locus page of a Sallen-Key low-pass (real part from −0.28 to 1.06) the
// automatic digit count, taken from the sum of the range's ends, was 1, so the grid line at 0.5
// was labelled 0, as if it stood where the imaginary axis does.
TEST_P(AxisLabelValueTest, RegressionLabelRoundedToTooFewDigitsNamedAnotherGridLine) {
  const NamingCase& c = GetParam();
  plot_.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
  plot_.StartPlot(true, 15);
  plot_.DefUserField(1, 2, 12, 2, 12);
  plot_.DefUserScale(1, c.types, c.scanf, c.scend);
  const double g = plot_.GetGrid(1);
  plot_.PlotColAxis(1, 3, g, plot_.GetFGrid(1, g), c.style + TAxisStyle::asGrid, 0);

  // Labels stand at their tick along the axis (no offset that way), 0.25 beside the axis.
  const bool vertical = c.types.Has(TScaleType::stVert);
  std::vector<std::pair<double, std::string>> labels;  // tick value, text
  for (const auto& call : plot_.calls) {
    labels.emplace_back(plot_.InvUserScale(1, vertical ? call.y : call.x), call.text);
  }
  std::sort(labels.begin(), labels.end());
  ASSERT_GE(labels.size(), 2u) << c.what;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const double before = i > 0 ? labels[i].first - labels[i - 1].first : INFINITY;
    const double after = i + 1 < labels.size() ? labels[i + 1].first - labels[i].first : INFINITY;
    const double digit = LastDigitOf(std::min(before, after));
    const auto& [value, text] = labels[i];
    EXPECT_LT(std::abs(ReadLabel(text) - value), digit / 2)
        << c.what << ": label " << text << " on the tick at " << value;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisLabelValueTest,
    ::testing::Values(
        NamingCase{"locus real part of the Sallen-Key", kHorLin, -0.28, 1.06, kPrefix},
        NamingCase{"locus imaginary part of the Sallen-Key", kVertLin, -0.87, 0.04, kPrefix},
        NamingCase{"range about zero, small sum", kHorLin, -0.45, 0.55, kPrefix},
        NamingCase{"range about zero, negative sum", kVertLin, -0.35, 0.3, kPrefix},
        NamingCase{"symmetric range", kHorLin, -1, 1, kPrefix},
        NamingCase{"phase", kVertLin, -90, 80, kPrefix},
        NamingCase{"phase about zero", kVertLin, -200, 190, kPrefix},
        NamingCase{"decibels", kVertLin, -50, 10, kPrefix},
        NamingCase{"decibels far below zero", kVertLin, -125, -95, kPrefix},
        NamingCase{"negative real range", kHorLin, -2, -0.5, kPrefix},
        NamingCase{"far from zero", kHorLin, 1000, 1001, kPrefix},
        NamingCase{"far from zero, negative", kHorLin, -1001, -1000, kPrefix},
        NamingCase{"ten million and a few", kHorLin, 1e7, 1e7 + 30, kPrefix},
        NamingCase{"more digits than the prefix form has", kHorLin, 1e9, 1e9 + 1, kPrefix},
        NamingCase{"tiny", kHorLin, 1e-300, 2e-300, kPrefix},
        NamingCase{"tiny about zero", kVertLin, -1e-18, 1e-18, kPrefix},
        NamingCase{"below the smallest prefix", kHorLin, 0, 5e-16, kPrefix},
        NamingCase{"huge", kHorLin, 1e20, 3e20, kPrefix},
        NamingCase{"huge about zero", kVertLin, -1e300, 1e300, kPrefix},
        NamingCase{"about zero in the plot form", kHorLin, -0.28, 1.06, kPlotForm},
        NamingCase{"tiny in the plot form", kHorLin, 1e-300, 2e-300, kPlotForm},
        NamingCase{"about zero in the fixed form", kHorLin, -0.28, 1.06, kFixed},
        NamingCase{"falling linear range", kHorLin, 1.06, -0.28, kPrefix},
        NamingCase{"frequency", kHorLog, 10, 100000, kPrefix},
        NamingCase{"falling frequency", kHorLog, 100000, 10, kPrefix},
        NamingCase{"a factor of 1.5", kHorLog, 1, 1.5, kPrefix},
        NamingCase{"one decade", kHorLog, 1, 10, kPrefix},
        NamingCase{"amplitude ratio", kVertLog, 2e-6, 2, kPrefix},
        NamingCase{"tiny amplitudes", kVertLog, 1e-20, 1e-16, kPrefix},
        NamingCase{"below and in the prefixes", kHorLog, 1e-17, 1e-14, kPrefix},
        NamingCase{"huge logarithmic", kHorLog, 1e16, 1e20, kPrefix},
        NamingCase{"logarithmic in the fixed form", kHorLog, 1, 10, kFixed},
        NamingCase{"logarithmic in the plot form", kHorLog, 1e3, 1e6, kPlotForm}),
    TCaseName());

}  // namespace
