/*
 * Checks the standard value series and the tuning range that steps through them. A series maps an
 * integer index to a value, with SeriesSteps indices to a decade and negative ones below 1;
 * snapping and stepping go from a value to an index and back. TTuningRange cuts a stretch out of a
 * series and counts positions from its lower end. Most expectations are exact, because a tuned
 * value must be the same double as the typed one.
 */
#include "core/analysis/value_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/analysis/tuning_range.h"
#include "tests/case_name.h"

namespace {

constexpr TValueSeries kESeries[] = {TValueSeries::E6, TValueSeries::E12, TValueSeries::E24,
                                     TValueSeries::E48, TValueSeries::E96};

// Stepping up from 1k through E12 gives the values an engineer writes, as the same doubles the
// number texts read.
TEST(ValueSeries, E12StepsFromOneKiloOhmGiveTheWrittenValues) {
  const std::vector<double> expected = {1000, 1200, 1500, 1800, 2200, 2700, 3300,
                                        3900, 4700, 5600, 6800, 8200, 10000, 12000};
  std::vector<double> values;
  int index = NearestIndex(TValueSeries::E12, 1000);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    values.push_back(SeriesValue(TValueSeries::E12, index));
    // StepIndex starts from a value, not an index, so every round also tests the way back from the
    // value just produced. The list runs past 10000 to cover the change of decade.
    index = StepIndex(TValueSeries::E12, values.back(), 1);
  }
  EXPECT_EQ(values, expected);
}

// Each table against its ideal geometric value: a wrong or missing entry stands out. The historic
// E6 … E24 values lie within 5 % of it, E48 and E96 within 1 %, and every series rises.
TEST(ValueSeries, EveryDecadeFollowsTheGeometricSeries) {
  for (const TValueSeries s : kESeries) {
    const int n = SeriesSteps(s);
    // The coarse series need the wider limit: E6 has 3.3 where the ideal is 10^(3/6) ≈ 3.162,
    // which is 4.4 % off.
    const double tolerance = n >= 48 ? 0.01 : 0.05;
    for (int i = 0; i < n; ++i) {
      const double ideal = std::pow(10.0, static_cast<double>(i) / n);
      EXPECT_NEAR(SeriesValue(s, i) / ideal, 1, tolerance) << SeriesName(s) << " index " << i;
      // At the last i the right side is index n, so the rise is also checked across the decade's
      // end.
      EXPECT_LT(SeriesValue(s, i), SeriesValue(s, i + 1)) << SeriesName(s) << " index " << i;
    }
    EXPECT_EQ(SeriesValue(s, n), 10) << SeriesName(s);
    EXPECT_EQ(SeriesValue(s, -n), 0.1) << SeriesName(s);
  }
  // E48 is every second value of E96, so the two tables must agree exactly.
  for (int i = 0; i < 48; ++i) {
    EXPECT_EQ(SeriesValue(TValueSeries::E48, i), SeriesValue(TValueSeries::E96, 2 * i)) << i;
  }
}

struct SnapCase {
  TValueSeries series;
  double x;
  double snapped;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SnapCase.
void PrintTo(const SnapCase& c, std::ostream* os) {
  *os << SeriesName(c.series) << " " << c.x << " to " << c.snapped;
}

class SnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapTest, TakesTheNearestValueOnALogarithmicScale) {
  const SnapCase& c = GetParam();
  EXPECT_EQ(SnapToSeries(c.series, c.x), c.snapped);
}

// The choice goes by ratio: 1350 is 150 from both neighbours, but 1500 / 1350 ≈ 1.111 is less than
// 1350 / 1200 = 1.125. Likewise 1234 goes to 1500 in E6, though 1000 is nearer by difference. Fine
// returns the value untouched.
INSTANTIATE_TEST_SUITE_P(
    ValueSeries, SnapTest,
    ::testing::Values(SnapCase{TValueSeries::E12, 1300, 1200},
                      SnapCase{TValueSeries::E12, 1350, 1500},  // nearer by ratio, not by ohms
                      SnapCase{TValueSeries::E6, 1234, 1500},
                      SnapCase{TValueSeries::E24, 2.85, 3.0},
                      SnapCase{TValueSeries::E24, 4.6e-9, 4.7e-9},  // the double "4.7E-9" reads
                      SnapCase{TValueSeries::E24, 8.2e-12, 8.2e-12},
                      SnapCase{TValueSeries::E96, 9900, 10000},  // into the next decade
                      SnapCase{TValueSeries::E96, 4.99e3, 4.99e3},
                      SnapCase{TValueSeries::E48, 1.2e6, 1.21e6},
                      SnapCase{TValueSeries::E12, 1e7, 1e7},
                      SnapCase{TValueSeries::Fine, 1234.5, 1234.5}),
    TCaseName());

struct StepCase {
  TValueSeries series;
  double x;
  int steps;
  double reached;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << SeriesName(c.series) << " " << c.x << " by " << c.steps;
}

class StepTest : public ::testing::TestWithParam<StepCase> {};

// From 1300 in E12 one step down gives 1200 and two give 1000, so the move onto the series already
// counts as a step. Fine has 1000 steps to a decade, so −2000 leads from 1000 to 10.
TEST_P(StepTest, ReachesTheSeriesValue) {
  const StepCase& c = GetParam();
  EXPECT_EQ(SeriesValue(c.series, StepIndex(c.series, c.x, c.steps)), c.reached);
}

// From a value between two of the series the first step reaches the neighbour on its side.
INSTANTIATE_TEST_SUITE_P(
    ValueSeries, StepTest,
    ::testing::Values(StepCase{TValueSeries::E12, 1000, -1, 820},
                      StepCase{TValueSeries::E12, 1300, 1, 1500},
                      StepCase{TValueSeries::E12, 1300, -1, 1200},
                      StepCase{TValueSeries::E12, 1300, -2, 1000},
                      StepCase{TValueSeries::E6, 4.7e-9, 6, 4.7e-8},
                      StepCase{TValueSeries::E24, 91, 1, 100},
                      StepCase{TValueSeries::Fine, 1000, 1000, 10000},
                      StepCase{TValueSeries::Fine, 1000, -2000, 10}),
    TCaseName());

// These values have no finite logarithm to take an index from. The 0 returned is also the index of
// a regular value, so a caller must check the input itself.
TEST(ValueSeries, ValuesThatCannotBeTunedFindNoIndex) {
  for (const double x : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FloorIndex(TValueSeries::E12, x), 0) << x;
  }
}

// The range runs from a tenth to ten times the value, 24 steps of E12 with the value at position
// 12. First and Last are series indices, whereas ValueAt and Position count from First: 4700 lies
// 8 steps above 1000, at position 20.
TEST(TuningRange, AroundAValueSpansTwoDecadesOnTheSeries) {
  const TTuningRange r = TTuningRange::Around(TValueSeries::E12, 1000);
  EXPECT_EQ(r.ValueAt(0), 100);
  EXPECT_EQ(r.ValueAt(r.Last() - r.First()), 10000);
  EXPECT_EQ(r.Last() - r.First(), 24);
  EXPECT_EQ(r.Position(1000), 12);
  EXPECT_EQ(r.ValueAt(r.Position(4700)), 4700);
  EXPECT_EQ(r.Position(1e9), 24) << "a value beyond the range at its end";
}

// A page is one decade, and results beyond an end are clamped to it: two pages up from 1000 would
// be 100000 and give 22000.
TEST(TuningRange, StepsAndPagesStopAtTheEnds) {
  const TTuningRange r{TValueSeries::E12, 330, 22000};
  EXPECT_EQ(r.Step(1000, 1), 1200);
  EXPECT_EQ(r.Step(1000, -3), 560);
  EXPECT_EQ(r.Page(1000, 1), 10000);
  EXPECT_EQ(r.Page(1000, 2), 22000);
  EXPECT_EQ(r.Page(1000, -1), 330);
  EXPECT_EQ(r.Step(330, -1), 330);
  EXPECT_EQ(r.Snap(100), 330);
  EXPECT_EQ(r.Snap(1300), 1200);
  const TTuningRange fine = TTuningRange::Around(TValueSeries::Fine, 1000);
  // One step here is a hundredth of a decade, 1000 to about 1023.3, ten times the step of the Fine
  // index itself.
  EXPECT_NEAR(fine.Step(1000, 1), 1000 * std::pow(10.0, 0.01), 1e-9);
  EXPECT_EQ(fine.Page(1000, -1), 100);
  EXPECT_EQ(fine.Snap(1234.5), 1234.5) << "stepless: as typed";
  EXPECT_EQ(fine.Snap(1e5), 10000);
}

// Reversed limits and a lower limit of 0 are unusable as well. Fine passes with 1000 to 1010
// because that spans about 4.3 of its thousandth-decade steps.
TEST(TuningRange, NeedsTwoValuesToStepThrough) {
  const struct {
    TTuningRange range;
    bool usable;
  } cases[] = {{{TValueSeries::E6, 1100, 1400}, false},  // no E6 value inside
               {{TValueSeries::E6, 1000, 1400}, false},  // one
               {{TValueSeries::E6, 1000, 1500}, true},
               {{TValueSeries::E12, 1000, 1000}, false},
               {{TValueSeries::E12, 2000, 1000}, false},
               {{TValueSeries::E12, 0, 1000}, false},
               {{TValueSeries::Fine, 1000, 1010}, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.range.Usable(), c.usable)
        << SeriesName(c.range.Series) << " " << c.range.Low << " .. " << c.range.High;
  }
}

}  // namespace
