/*
 * Pins down how number texts are read: plain floats in a strict syntax, values with a prefix
 * letter, and integers taken one at a time off a separated list. Most cases sit in tables that run
 * through one shared body per function, while single tests cover where the separator comes from.
 * TextToFloat leaves its output alone on failure and StrToValue sets it to 0, so the two table
 * bodies check refused texts differently. Where a function takes the separator from the number
 * settings, a TSeparatorGuard sets it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/model/number_utils.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

// For a refused text, value counts only in the StrToValue tables, where it must be 0; the
// TextToFloat body ignores it and expects the old content.
struct FloatTextCase {
  const char* text;
  bool ok;
  double value;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. The quotes make blanks at the ends visible.
void PrintTo(const FloatTextCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class TextToFloatTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(TextToFloatTest, AcceptsOnlyTheStrictFloatSyntax) {
  const FloatTextCase& t = GetParam();
  // No accepted case has the value 42, so it tells an output that was written from one left
  // untouched.
  double value = 42;
  EXPECT_EQ(TextToFloat(t.text, ',', value), t.ok) << "text: '" << t.text << "'";
  // A text such as "1E" must not leave a partial result behind: the variable still holds 42.
  EXPECT_DOUBLE_EQ(value, t.ok ? t.value : 42) << "text: '" << t.text << "'";
}

// Digits may be missing on one side of the separator, so ",5" is 0.5 and "5," is 5. Leading zeros
// do not mean octal. Underflow counts as success with value 0, and a huge exponent on a zero
// mantissa gives 0, not an overflow.
INSTANTIATE_TEST_SUITE_P(
    Accepted, TextToFloatTest,
    ::testing::Values(FloatTextCase{"1", true, 1}, FloatTextCase{"-1,5", true, -1.5},
                      FloatTextCase{"+2", true, 2}, FloatTextCase{",5", true, 0.5},
                      FloatTextCase{"5,", true, 5}, FloatTextCase{"1E3", true, 1000},
                      FloatTextCase{"1e-3", true, 0.001}, FloatTextCase{"1,5E+2", true, 150},
                      FloatTextCase{"0,10000E-6", true, 1e-7}, FloatTextCase{"007", true, 7},
                      FloatTextCase{"1,7976931348623157E308", true, 1.7976931348623157e308},
                      FloatTextCase{"1E-400", true, 0}, FloatTextCase{"-0,0001E-99999", true, 0},
                      FloatTextCase{"0E99999", true, 0}),
    TCaseName());

// Nothing is trimmed, and the point is not skipped as a thousands mark when the comma is the
// separator. An exponent needs at least one digit and takes no fraction. "inf", "nan" and "0x10",
// which strtod would accept, are refused. "-1,8E308" lies just past the largest double, about
// 1.798E308, and fails instead of becoming infinite.
INSTANTIATE_TEST_SUITE_P(
    Refused, TextToFloatTest,
    ::testing::Values(FloatTextCase{"", false, 0}, FloatTextCase{" 1", false, 0},
                      FloatTextCase{"1 ", false, 0}, FloatTextCase{"1.5", false, 0},
                      FloatTextCase{"1.000,5", false, 0}, FloatTextCase{"1,2,3", false, 0},
                      FloatTextCase{"E5", false, 0}, FloatTextCase{"1E", false, 0},
                      FloatTextCase{"1E+", false, 0}, FloatTextCase{"1E2,5", false, 0},
                      FloatTextCase{",", false, 0}, FloatTextCase{"-", false, 0},
                      FloatTextCase{"--1", false, 0}, FloatTextCase{"+-1", false, 0},
                      FloatTextCase{"inf", false, 0}, FloatTextCase{"nan", false, 0},
                      FloatTextCase{"0x10", false, 0}, FloatTextCase{"1E400", false, 0},
                      FloatTextCase{"-1,8E308", false, 0}, FloatTextCase{"1k", false, 0}),
    TCaseName());

TEST(TextToFloat, UsesTheGivenSeparator) {
  // The settings hold the comma, so "2.5" can pass only if the argument takes precedence; the '\0'
  // call then falls back to the comma.
  TSeparatorGuard guard(',');
  double value = 0;
  EXPECT_TRUE(TextToFloat("2.5", '.', value));
  EXPECT_EQ(value, 2.5);
  EXPECT_FALSE(TextToFloat("2,5", '.', value));
  EXPECT_TRUE(TextToFloat("3,5", '\0', value)) << "0 means the number settings";
  EXPECT_EQ(value, 3.5);
}

// A TEST_P body runs for every table instantiated on its fixture, so these cases need a fixture of
// their own although they share the struct.
class StrToValueTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(StrToValueTest, ReadsPrefixedValuesInTheGermanSettings) {
  const FloatTextCase& t = GetParam();
  TSeparatorGuard guard(',');
  // Starting at 42 proves that a refused text really writes 0 and does not just leave the variable
  // alone.
  double value = 42;
  EXPECT_EQ(StrToValue(t.text, value), t.ok) << "text: '" << t.text << "'";
  EXPECT_DOUBLE_EQ(value, t.value) << "text: '" << t.text << "'";
}

// Blank text counts as 0 here, while TextToFloat refuses "". The prefix multiplies after the
// exponent: "2,2E3k" is 2200 times 1000. Case matters, since "1m" is 0.001 and "1M" is 1000000.
// The literal "4\xC2\xB5" "7" is split because a hex escape would otherwise take the 7 as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Accepted, StrToValueTest,
    ::testing::Values(FloatTextCase{"", true, 0}, FloatTextCase{"   ", true, 0},
                      FloatTextCase{"4,7k", true, 4700}, FloatTextCase{"4,7 k", true, 4700},
                      FloatTextCase{"  4,7  k  ", true, 4700}, FloatTextCase{"10 n", true, 1e-8},
                      FloatTextCase{"2,2E3k", true, 2200000},
                      FloatTextCase{"1,5\xC2\xB5", true, 1.5e-6}, FloatTextCase{"1m", true, 0.001},
                      FloatTextCase{"1M", true, 1e6}, FloatTextCase{"-3,3p", true, -3.3e-12},
                      FloatTextCase{"1f", true, 1e-15}, FloatTextCase{"2G", true, 2e9},
                      FloatTextCase{"1T", true, 1e12}, FloatTextCase{"150", true, 150},
                      FloatTextCase{"1E-3", true, 0.001},
                      // The prefix letter in place of the separator, as printed on parts.
                      FloatTextCase{"4k7", true, 4700}, FloatTextCase{"2n2", true, 2.2e-9},
                      FloatTextCase{"1M5", true, 1.5e6}, FloatTextCase{"-1k5", true, -1500},
                      FloatTextCase{"4\xC2\xB5" "7", true, 4.7e-6},
                      FloatTextCase{" 0m25 ", true, 2.5e-4}, FloatTextCase{"10k", true, 10000}),
    TCaseName());

// After a failed parse the value is 0.
INSTANTIATE_TEST_SUITE_P(
    Refused, StrToValueTest,
    ::testing::Values(FloatTextCase{"4.7k", false, 0}, FloatTextCase{"1k5k", false, 0},
                      FloatTextCase{"1,2k5", false, 0}, FloatTextCase{"k5", false, 0},
                      FloatTextCase{"1k 5", false, 0}, FloatTextCase{"1K5", false, 0},
                      FloatTextCase{"1k5E3", false, 0},
                      FloatTextCase{"10u", false, 0}, FloatTextCase{"k", false, 0},
                      FloatTextCase{"4,7K", false, 0}, FloatTextCase{"4,7kk", false, 0},
                      FloatTextCase{"1.000", false, 0}, FloatTextCase{"4,", false, 0},
                      FloatTextCase{"1E308k", false, 0}, FloatTextCase{"1E400", false, 0},
                      FloatTextCase{"\xC2\xB5", false, 0}, FloatTextCase{"1\xB5", false, 0},
                      FloatTextCase{"1\tk", false, 0}),
    TCaseName());

TEST(StrToValue, FollowsTheNumberSettingsSeparator) {
  TSeparatorGuard guard('.');
  double value = 0;
  EXPECT_TRUE(StrToValue("4.7k", value));
  EXPECT_DOUBLE_EQ(value, 4700);
  // The comma is refused once the point is set; there is no second try with the other sign.
  EXPECT_FALSE(StrToValue("4,7k", value));
}

TEST(PrefixStrToFloat, UsesTheGivenSeparator) {
  // As the settings hold the comma, the first two calls show the argument winning, and the '\0'
  // calls show the settings in use.
  TSeparatorGuard guard(',');
  double value = 0;
  EXPECT_TRUE(PrefixStrToFloat("4.7 k", '.', value));
  EXPECT_DOUBLE_EQ(value, 4700);
  EXPECT_FALSE(PrefixStrToFloat("4,7 k", '.', value));
  EXPECT_TRUE(PrefixStrToFloat("4,7 k", '\0', value));
  EXPECT_DOUBLE_EQ(value, 4700);
  EXPECT_TRUE(PrefixStrToFloat("-2,20 \xC2\xB5", '\0', value));
  EXPECT_DOUBLE_EQ(value, -2.2e-6);
}

// Each call cuts the element and its separator off the caller's string, so repeated calls walk
// through the list: "12,34" gives 12 and leaves "34".
TEST(ReadNextInt, TakesOneElementAtATime) {
  std::string text = "12,34";
  bool error = false;
  EXPECT_EQ(ReadNextInt(text, ',', error, -1), 12);
  EXPECT_EQ(text, "34");
  EXPECT_FALSE(error);
  EXPECT_EQ(ReadNextInt(text, ',', error, -1), 34);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(error);

  // The bad element "x" yields the fallback -1 but is still removed, so reading goes on with 34.
  // Because the flag stays set, a caller can check it once after the last element.
  text = "x,34";
  EXPECT_EQ(ReadNextInt(text, ',', error, -1), -1);
  EXPECT_TRUE(error);
  EXPECT_EQ(text, "34");
  EXPECT_EQ(ReadNextInt(text, ',', error, -1), 34);
  EXPECT_TRUE(error) << "the error flag is never cleared";
}

// Where error is true, value must be 99, the fallback the test body passes in.
struct IntElementCase {
  const char* text;
  bool error;
  int64_t value;
  const char* rest;
};

void PrintTo(const IntElementCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ReadNextIntTest : public ::testing::TestWithParam<IntElementCase> {};

TEST_P(ReadNextIntTest, ConvertsTheElementBeforeTheSeparator) {
  const IntElementCase& c = GetParam();
  // ReadNextInt shortens the string it is given, so it works on a copy of the literal.
  std::string text = c.text;
  bool error = false;
  EXPECT_EQ(ReadNextInt(text, ';', error, 99), c.value) << "text: '" << c.text << "'";
  EXPECT_EQ(error, c.error) << "text: '" << c.text << "'";
  EXPECT_EQ(text, c.rest) << "text: '" << c.text << "'";
}

// Blanks are skipped before a number but not after it: "  -5" is read, "5 " is an error. An empty
// element is an error too, even when the whole text is empty. 9223372036854775807 is the int64_t
// maximum; one more is refused instead of wrapping round, and the rest "2" is still left for the
// next call.
INSTANTIATE_TEST_SUITE_P(
    Elements, ReadNextIntTest,
    ::testing::Values(IntElementCase{"  -5;7", false, -5, "7"}, IntElementCase{"+7", false, 7, ""},
                      IntElementCase{"5 ;7", true, 99, "7"}, IntElementCase{";7", true, 99, "7"},
                      IntElementCase{"", true, 99, ""}, IntElementCase{"   ", true, 99, ""},
                      IntElementCase{"+;1", true, 99, "1"}, IntElementCase{"+-3;1", true, 99, "1"},
                      IntElementCase{"1,5;1", true, 99, "1"},
                      IntElementCase{"9223372036854775807", false, 9223372036854775807LL, ""},
                      IntElementCase{"-9223372036854775808", false,
                                     std::numeric_limits<int64_t>::min(), ""},
                      IntElementCase{"9223372036854775808;2", true, 99, "2"}),
    TCaseName());

}  // namespace
