/*
 * Checks the small helpers behind number handling: zero padding, digit grouping, blank removal,
 * rounding down, sign transfer, remainder, logarithm and power. Bad arguments to the arithmetic
 * helpers are reported by throwing EFloatError, which FaultOf turns into a value that can be
 * compared. EXPECT_EQ on doubles asks for the exact result, while EXPECT_DOUBLE_EQ and EXPECT_NEAR
 * leave room for rounding.
 */
#include "core/model/number_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/base/float_error.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

// The fault a call raises, or none.
template <typename Call>
std::optional<TFloatFault> FaultOf(Call call) {
  // Only EFloatError is turned into a result; any other exception leaves the function and fails
  // the test.
  try {
    call();
  } catch (const EFloatError& e) {
    return e.Fault();
  }
  return std::nullopt;
}

// The width counts digits without the sign and is only a minimum, so 100 is not cut to two digits.
// The smallest int64_t is included because its magnitude does not fit the type.
TEST(IntToZeroStr, PadsBehindTheSign) {
  EXPECT_EQ(IntToZeroStr(2, 7), "07");
  EXPECT_EQ(IntToZeroStr(2, 12), "12");
  EXPECT_EQ(IntToZeroStr(2, 100), "100");
  EXPECT_EQ(IntToZeroStr(3, -5), "-005");
  EXPECT_EQ(IntToZeroStr(0, 0), "0");
  EXPECT_EQ(IntToZeroStr(-4, 3), "3");
  EXPECT_EQ(IntToZeroStr(2, std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

// g is the character put between groups; '\0' turns grouping off.
struct GroupCase {
  const char* text;
  char g;
  const char* grouped;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
  // Streaming '\0' as a character would put a NUL byte into the test output, so it gets a word
  // instead.
  if (c.g == '\0') {
    *os << " ungrouped";
  } else if (c.g != '.') {
    *os << ", '" << c.g << "' between groups";
  }
}

class GroupDigitsTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupDigitsTest, GroupsAroundTheDecimalSeparator) {
  const GroupCase& c = GetParam();
  TSeparatorGuard guard(',');
  EXPECT_EQ(GroupDigits(c.text, c.g), c.grouped) << "text: '" << c.text << "'";
}

// Groups of three are counted away from the decimal separator on both sides, so the decimals of
// "1,2345678" become 234.567.8. The sign, the exponent and a trailing letter stay outside the
// count.
INSTANTIATE_TEST_SUITE_P(
    Texts, GroupDigitsTest,
    ::testing::Values(GroupCase{"-1234567,89", '.', "-1.234.567,89"}, GroupCase{"12", '.', "12"},
                      GroupCase{"123", '.', "123"}, GroupCase{"1234567", '.', "1.234.567"},
                      GroupCase{"1,2345678", '.', "1,234.567.8"},
                      GroupCase{"1,234567", '.', "1,234.567"}, GroupCase{"  1234  ", '.', "1.234"},
                      GroupCase{"1234", '\0', "1234"}, GroupCase{"   ", '.', ""},
                      GroupCase{"-", '.', "-"}, GroupCase{"123456E5", '.', "123.456E5"},
                      GroupCase{"1234,5678E3", '.', "1.234,567.8E3"},
                      GroupCase{"4700 k", ' ', "4 700 k"}),
    TCaseName());

TEST(GroupDigits, UsesTheNumberSettingsSeparator) {
  TSeparatorGuard guard('.');
  EXPECT_EQ(GroupDigits("1234567.8912", ','), "1,234,567.891,2");
}

TEST(RemoveSpaces, RemovesOnlyBlanks) {
  EXPECT_EQ(RemoveSpaces(" 1 234,5\t6 "), "1234,5\t6");
  EXPECT_EQ(RemoveSpaces(""), "");
}

TEST(FloorVal, RoundsTowardsMinusInfinity) {
  EXPECT_EQ(FloorVal(2.7), 2);
  EXPECT_EQ(FloorVal(-2.3), -3);
  EXPECT_EQ(FloorVal(-2), -2);
  EXPECT_EQ(FloorVal(0), 0);
  // 1e20 does not fit into int64_t, so the rounding cannot go through an integer.
  EXPECT_EQ(FloorVal(1e20), 1e20);
}

// The result is the first argument times the sign of the second. std::copysign differs: it gives
// -3 for (-3, -1) and 3 for (3, 0).
TEST(SignTransfer, TakesTheSignOfTheSecondArgument) {
  EXPECT_EQ(SignTransfer(3, 2), 3);
  EXPECT_EQ(SignTransfer(3, -0.1), -3);
  EXPECT_EQ(SignTransfer(-3, -1), 3);
  EXPECT_EQ(SignTransfer(3, 0), 0);
}

TEST(ModTol, CountsAQuotientJustBelowAWholeNumberAsWhole) {
  EXPECT_DOUBLE_EQ(ModTol(7, 3), 1);
  // The remainder takes the sign of the dividend: -7 / 3 is cut to -2, which leaves -1.
  EXPECT_DOUBLE_EQ(ModTol(-7, 3), -1);
  EXPECT_DOUBLE_EQ(ModTol(7.5, 2.5), 0);
  // 0.3 / 0.1 is 2.9999999999999996 in doubles; the tolerance makes it 3.
  EXPECT_NEAR(ModTol(0.3, 0.1), 0, 1e-15);
  EXPECT_NEAR(ModTol(0.35, 0.1), 0.05, 1e-15);
}

TEST(ModTol, DivisionByZeroIsAnArithmeticFault) {
  EXPECT_EQ(FaultOf([] { ModTol(1, 0); }), TFloatFault::ZeroDivide);
  EXPECT_EQ(FaultOf([] { ModTol(0, 0); }), TFloatFault::InvalidOp);
  EXPECT_EQ(FaultOf([] { ModTol(1e300, 1e-300); }), TFloatFault::Overflow);
}

// The comparison is exact on purpose: a plain std::log(1000) / std::log(10) gives
// 2.9999999999999996.
TEST(Log10, IsExactForPowersOfTen) {
  for (int k = -20; k <= 20; ++k) {
    EXPECT_EQ(Log10(std::pow(10.0, k)), k) << "10^" << k;
  }
  EXPECT_DOUBLE_EQ(Log10(2), 0.30102999566398120);
}

TEST(PowerVal, RaisesAPositiveBase) {
  EXPECT_EQ(PowerVal(10, 3), 1000);
  EXPECT_EQ(PowerVal(10, -2), 0.01);
  EXPECT_DOUBLE_EQ(PowerVal(2, 0.5), std::sqrt(2.0));
  EXPECT_EQ(PowerVal(5, 0), 1);
}

// The base of PowerVal raises the same faults as the argument of Log10, even for a whole exponent,
// where std::pow would return 0 and 4.
TEST(Log10AndPowerVal, ArgumentsAtOrBelowZeroAreArithmeticFaults) {
  EXPECT_EQ(FaultOf([] { Log10(0); }), TFloatFault::ZeroDivide);
  EXPECT_EQ(FaultOf([] { Log10(-1); }), TFloatFault::InvalidOp);
  EXPECT_EQ(FaultOf([] { PowerVal(0, 2); }), TFloatFault::ZeroDivide);
  EXPECT_EQ(FaultOf([] { PowerVal(-2, 2); }), TFloatFault::InvalidOp);
  EXPECT_EQ(FaultOf([] { PowerVal(10, 400); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([] { PowerVal(10, -400); }), std::nullopt) << "underflow is no fault";
}

}  // namespace
