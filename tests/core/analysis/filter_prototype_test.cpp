#include "core/analysis/filter_prototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/case_name.h"

namespace {

struct PrototypeCase {
  const char* name;
  TFilterApproximation approximation;
  int order;
  std::vector<TPoleSection> sections;  // pairs by rising Q, the real pole last
};

void PrintTo(const PrototypeCase& c, std::ostream* os) { *os << c.name; }

class FilterPrototype : public ::testing::TestWithParam<PrototypeCase> {};

// The published sections: Butterworth's Q = 1/(2·sin θk) on the unit circle; the roots of
// θ2 = s² + 3s + 3 and θ3 = s³ + 6s² + 15s + 15 (Bessel by delay); Linkwitz-Riley as squared
// Butterworth.
TEST_P(FilterPrototype, SectionsAreThePublishedOnes) {
  const PrototypeCase& c = GetParam();
  const TPrototype prototype = Prototype(c.approximation, c.order, 0.5);
  ASSERT_EQ(prototype.Sections.size(), c.sections.size());
  for (std::size_t k = 0; k < c.sections.size(); ++k) {
    EXPECT_NEAR(prototype.Sections[k].W0, c.sections[k].W0, 1E-5) << k;
    EXPECT_NEAR(prototype.Sections[k].Q, c.sections[k].Q, 1E-5) << k;
  }
}

const double kBesselW3 = std::hypot(1.838907, 1.754381);

INSTANTIATE_TEST_SUITE_P(
    Known, FilterPrototype,
    ::testing::Values(
        PrototypeCase{
            "Butterworth 4", TFilterApproximation::Butterworth, 4, {{1, 0.541196}, {1, 1.306563}}},
        PrototypeCase{"Butterworth 5",
                      TFilterApproximation::Butterworth,
                      5,
                      {{1, 0.618034}, {1, 1.618034}, {1, 0}}},
        PrototypeCase{"Bessel by delay 2",
                      TFilterApproximation::BesselDelay,
                      2,
                      {{std::sqrt(3.0), 1 / std::sqrt(3.0)}}},
        PrototypeCase{"Bessel by delay 3",
                      TFilterApproximation::BesselDelay,
                      3,
                      {{kBesselW3, kBesselW3 / (2 * 1.838907)}, {2.322185, 0}}},
        PrototypeCase{"Linkwitz-Riley 2", TFilterApproximation::LinkwitzRiley, 2, {{1, 0.5}}},
        PrototypeCase{"Linkwitz-Riley 6",
                      TFilterApproximation::LinkwitzRiley,
                      6,
                      {{1, 0.5}, {1, 1}, {1, 1}}}),
    TCaseName());

// Bessel by −3 dB is Bessel by delay scaled: the same Q, and −3 dB at 1.
TEST(FilterPrototype, BesselIsScaledToHalfPowerAtOne) {
  for (int order = 1; order <= kMaxFilterOrder; ++order) {
    const TPrototype edge = Prototype(TFilterApproximation::Bessel, order, 0);
    const TPrototype delay = Prototype(TFilterApproximation::BesselDelay, order, 0);
    EXPECT_NEAR(Attenuation(edge, 1), 10 * std::log10(2.0), 1E-12) << order;
    for (std::size_t k = 0; k < edge.Sections.size(); ++k) {
      EXPECT_NEAR(edge.Sections[k].Q, delay.Sections[k].Q, 1E-12) << order;
    }
  }
}

struct OrderCase {
  const char* name;
  TFilterApproximation approximation;
  TFilterRequirement requirement;  // on the prototype's scale, the edge at 1
  int order;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class FilterOrder : public ::testing::TestWithParam<OrderCase> {};

// Known cases; the closed forms give n ≥ log(…)/(2·log Ωs) for Butterworth and
// acosh(…)/acosh(Ωs) for Chebyshev, rounded up.
TEST_P(FilterOrder, IsTheSmallestThatMeetsTheRequirement) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(RequiredOrder(c.approximation, c.requirement, c.requirement.StopFreq), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Known, FilterOrder,
    ::testing::Values(
        OrderCase{"Butterworth 3 dB, 40 dB at 3", TFilterApproximation::Butterworth, {3, 40, 3}, 5},
        OrderCase{"Butterworth 1 dB, 40 dB at 3", TFilterApproximation::Butterworth, {1, 40, 3}, 5},
        OrderCase{"Butterworth 3 dB, 38 dB at 3", TFilterApproximation::Butterworth, {3, 38, 3}, 4},
        OrderCase{"Butterworth 0.5 dB, 60 dB at 2 needs 12",
                  TFilterApproximation::Butterworth,
                  {0.5, 60, 2},
                  0},
        OrderCase{"Chebyshev 0.5 dB, 40 dB at 3", TFilterApproximation::Chebyshev, {0.5, 40, 3}, 4},
        OrderCase{"Chebyshev 1 dB, 40 dB at 2", TFilterApproximation::Chebyshev, {1, 40, 2}, 5},
        OrderCase{
            "Linkwitz-Riley 3 dB, 40 dB at 3", TFilterApproximation::LinkwitzRiley, {3, 40, 3}, 6},
        OrderCase{"Bessel 3 dB, 20 dB at 3", TFilterApproximation::Bessel, {3, 20, 3}, 3},
        // Bessel's attenuation at 3·fc stays below 35 dB at every order.
        OrderCase{"Bessel 3 dB, 40 dB at 3", TFilterApproximation::Bessel, {3, 40, 3}, 0}),
    TCaseName());

}  // namespace
