/*
 * Runs the tick chooser for an axis over a table of ranges and compares the ticks it returns with
 * the expected ones. Each row carries the range, the style, the digit count and a predicate that
 * tells the chooser whether a set of labels fits. One parameterised test body serves both suites,
 * and a flag in the row selects the linear or the logarithmic call. Nothing is drawn, so label
 * crowding is simulated by the predicate alone.
 */
#include "plot/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_name.h"

namespace {

constexpr TAxisStyles kPrefix{TAxisStyle::asPrefix};
// Passed as the digit count to leave the choice to TAxisTicks; one linear row passes 1 instead.
constexpr int kAuto = -999;

// Labels that always fit, and labels that fit only up to three on the axis.
bool AlwaysFit(const std::vector<TAxisTick>&) { return true; }
// Counts labels, not ticks, so unlabelled ticks never make a set too crowded. From 0 to 10 a
// spacing of 1 would need 11 labels and 2 would need 6; 5 needs three and passes.
bool AtMostThree(const std::vector<TAxisTick>& ticks) {
  int labels = 0;
  for (const TAxisTick& t : ticks) labels += !t.label.empty();
  return labels <= 3;
}

struct TicksCase {
  const char* what;
  bool logarithmic;
  // Either end may be the larger; the expected ticks rise in both cases.
  double from, to;
  double grob;  // linear: coarse spacing, with `teil` fine steps in each
  int teil;
  TAxisStyles style;
  int digits;
  TLabelsFit fits;
  std::vector<double> coarse;       // values of the coarse ticks, rising
  // Needs one entry for each value in `coarse`, because the two lists are filled together and
  // compared whole.
  std::vector<std::string> labels;  // of the coarse ticks, "" for none
  std::size_t fine;                 // number of fine ticks
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const TicksCase& c, std::ostream* os) { *os << c.what; }

class AxisTicksTest : public ::testing::TestWithParam<TicksCase> {};

// Splits the returned ticks into coarse values with their labels and a bare count of fine ones,
// checking the order on the way.
TEST_P(AxisTicksTest, ChoosesTicksAndLabelsForTheRange) {
  const TicksCase& c = GetParam();
  const TAxisTicks chooser(c.from, c.to, c.style, c.digits, c.fits);
  const std::vector<TAxisTick> ticks =
      c.logarithmic ? chooser.Logarithmic() : chooser.Linear(c.grob, c.teil);
  std::vector<double> coarse;
  std::vector<std::string> labels;
  std::size_t fine = 0;
  // Lets the first tick pass the order check whatever its value.
  double previous = -INFINITY;
  for (const TAxisTick& t : ticks) {
    // The sparsest subdivision ends a decade's fine ticks at 10, where the next coarse one is.
    EXPECT_GE(t.value, previous) << c.what << ": rising order";
    previous = t.value;
    if (!t.coarse) {
      EXPECT_EQ(t.label, "") << c.what << ": a fine tick has no label";
      ++fine;
      continue;
    }
    coarse.push_back(t.value);
    labels.push_back(t.label);
  }
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(coarse.size(), c.coarse.size()) << c.what;
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    // The relative part vanishes for an expected 0, so the absolute part leaves room for rounding
    // there.
    EXPECT_NEAR(coarse[i], c.coarse[i], 1e-9 * std::abs(c.coarse[i]) + 1e-12) << c.what;
  }
  EXPECT_EQ(labels, c.labels) << c.what;
  EXPECT_EQ(fine, c.fine) << c.what;
}

// The fine count is the number of fine steps in the range less the coarse ticks. For the phase row
// the fine step is 50 / 5 = 10, which gives 18 positions from -90 to 80; three are coarse, so 15
// remain. Sparser labels leave the fine grid alone: steps of 0.5 from 0 to 10 give 21 positions,
// less three coarse.
INSTANTIATE_TEST_SUITE_P(
    Linear, AxisTicksTest,
    ::testing::Values(
        TicksCase{"phase", false, -90, 80, 50, 5, kPrefix, kAuto, AlwaysFit,
                  {-50, 0, 50}, {"-50", "0", "50"}, 15},
        // The automatic count 2 writes 0 as 0,00 in the prefix form.
        TicksCase{"decibels", false, -50, 10, 20, 10, kPrefix, kAuto, AlwaysFit,
                  {-40, -20, 0}, {"-40", "-20", "0,00"}, 28},
        TicksCase{"falling decibels", false, 10, -50, 20, 10, kPrefix, kAuto, AlwaysFit,
                  {-40, -20, 0}, {"-40", "-20", "0,00"}, 28},
        // The count from the sum of the ends (1) wrote 0.5 as 0; the imaginary axis stands at 0.
        TicksCase{"locus real part of the Sallen-Key", false, -0.28, 1.06, 0.5, 5,
                  {TAxisStyle::asPrefix, TAxisStyle::asNoZero}, kAuto, AlwaysFit,
                  {0, 0.5, 1}, {"", "0,50", "1,0"}, 10},
        TicksCase{"an explicit count too small for the step", false, 0, 1, 0.5, 5, kPrefix, 1,
                  AlwaysFit, {0, 0.5, 1}, {"0,00", "0,50", "1,0"}, 8},
        TicksCase{"below the prefixes", false, 1e-300, 2e-300, 5e-301, 5, kPrefix, kAuto,
                  AlwaysFit, {1e-300, 1.5e-300, 2e-300},
                  {"1\u00B710^-300_", "1,5\u00B710^-300_", "2\u00B710^-300_"}, 8},
        TicksCase{"labels kept apart by a sparser spacing", false, 0, 10, 1, 2, kPrefix, kAuto,
                  AtMostThree, {0, 5, 10}, {"0,00", "5,0", "10"}, 18},
        TicksCase{"no text", false, -1, 1, 0.5, 5, {TAxisStyle::asNoText}, kAuto, AlwaysFit,
                  {-1, -0.5, 0, 0.5, 1}, {"", "", "", "", ""}, 16},
        TicksCase{"no spacing", false, 0, 10, 0, 5, kPrefix, kAuto, AlwaysFit, {}, {}, 0}),
    TCaseName());

// Spacing and fine steps are 0 here because Logarithmic() takes neither. Unlike in the linear
// rows, no coarse tick is expected on an end of the range: 10 to 100000 starts at 50 and stops at
// 50000. A range that touches 0 has no logarithm there and yields no ticks.
INSTANTIATE_TEST_SUITE_P(
    Logarithmic, AxisTicksTest,
    ::testing::Values(
        TicksCase{"frequency", true, 10, 100000, 0, 0, kPrefix, kAuto, AlwaysFit,
                  {50, 100, 500, 1000, 5000, 10000, 50000},
                  {"50", "100", "500", "1,0k", "5,0k", "10k", "50k"}, 44},
        TicksCase{"falling frequency", true, 100000, 10, 0, 0, kPrefix, kAuto, AlwaysFit,
                  {50, 100, 500, 1000, 5000, 10000, 50000},
                  {"50", "100", "500", "1,0k", "5,0k", "10k", "50k"}, 44},
        TicksCase{"crowded labels take the sparsest subdivision", true, 1, 1000, 0, 0, kPrefix,
                  kAuto, AtMostThree, {10, 100}, {"10", "100"}, 26},
        // The fixed form's count 0 writes one digit (1.2 as 1): raised to 2.
        TicksCase{"a factor of three in the fixed form", true, 1, 3, 0, 0,
                  {TAxisStyle::asFixed}, kAuto, AlwaysFit,
                  {1.2, 1.4, 1.6, 1.8, 2, 2.2, 2.4, 2.6, 2.8},
                  {"1,2", "1,4", "1,6", "1,8", "2,0", "2,2", "2,4", "2,6", "2,8"}, 30},
        TicksCase{"below and in the prefixes", true, 2e-16, 5e-15, 0, 0, kPrefix, kAuto,
                  AlwaysFit, {3e-16, 4e-16, 5e-16, 6e-16, 7e-16, 8e-16, 9e-16, 1e-15, 2e-15,
                              3e-15, 4e-15},
                  // Two decades begun: 6 to 9 stay unlabelled.
                  {"3\u00B710^-16_", "4\u00B710^-16_", "5\u00B710^-16_", "", "", "", "", "1,0f",
                   "2,0f", "3,0f", "4,0f"},
                  36},
        TicksCase{"an end at 0", true, 0, 10, 0, 0, kPrefix, kAuto, AlwaysFit, {}, {}, 0}),
    TCaseName());

}  // namespace
