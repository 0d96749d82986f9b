/*
 * Pins the texts that FloatToStrSep and FloatToSigStr make of doubles. Each function has a case
 * type, a parameterized test and tables of values; FloatToStrSep has one table for each format,
 * because precision and digits act differently in each. The expected texts are exact, so rounding,
 * padding and the form of the exponent are all fixed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/number_utils.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

// The precision is the number of significant digits kept. What digits means depends on the format:
// the decimals for Fixed, the least width of the exponent for Exponent and General.
struct StdCase {
  TFloatFormat format;
  int precision;
  int digits;
  double x;
  const char* text;
};

void PrintTo(const StdCase& c, std::ostream* os) {
  *os << c.x << ", precision " << c.precision << ", digits " << c.digits;
}

class FloatToStrSepTest : public ::testing::TestWithParam<StdCase> {};

TEST_P(FloatToStrSepTest, WritesTheStandardFormsWithTheGivenSeparator) {
  const StdCase& c = GetParam();
  // The comma is passed explicitly, so these cases do not depend on the separator in the number
  // settings.
  EXPECT_EQ(FloatToStrSep(c.format, c.precision, c.digits, ',', c.x), c.text)
      << "x = " << c.x << ", precision " << c.precision << ", digits " << c.digits;
}

constexpr TFloatFormat kFixed = TFloatFormat::Fixed;
constexpr TFloatFormat kExp = TFloatFormat::Exponent;
constexpr TFloatFormat kGeneral = TFloatFormat::General;

// Rounding to the precision comes first, then the decimals are filled with zeros: 1.23456 with
// precision 3 becomes 1.23 and, with four decimals, "1,2300". When the integer part needs more
// digits than the precision, as 12345 does with 3, the text changes to the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Fixed, FloatToStrSepTest,
    ::testing::Values(StdCase{kFixed, 10, 2, 1234.567, "1234,57"},
                      StdCase{kFixed, 10, 0, 1234.567, "1235"},
                      StdCase{kFixed, 10, 3, -0.5, "-0,500"}, StdCase{kFixed, 10, 1, 0.1, "0,1"},
                      StdCase{kFixed, 10, 2, -0.001, "0,00"} /* no sign on a zero text */,
                      StdCase{kFixed, 10, 0, -0.4, "0"},
                      StdCase{kFixed, 3, 4, 1.23456, "1,2300"} /* digits past the precision */,
                      StdCase{kFixed, 3, 2, 9.996, "10,00"},
                      StdCase{kFixed, 3, 10, 0.000123456, "0,0001230000"},
                      StdCase{kFixed, 3, 0, 12345, "1,23E4"} /* too many integer digits */,
                      StdCase{kFixed, 6, 1, 1e16, "1E16"}, StdCase{kFixed, 10, 2, NAN, "NAN"},
                      StdCase{kFixed, 10, 2, -INFINITY, "-INF"}),
    TCaseName());

// Precision 4 gives four mantissa digits, so 1234.56 rounds to 1,235. The exponent always has a
// sign here and is padded but never cut: digits 2 gives "E+03", and digits 0 still writes "E-300".
INSTANTIATE_TEST_SUITE_P(Exponent, FloatToStrSepTest,
                         ::testing::Values(StdCase{kExp, 4, 2, 1234.56, "1,235E+03"},
                                           StdCase{kExp, 2, 1, 0.001, "1,0E-3"},
                                           StdCase{kExp, 1, 0, 5e7, "5E+7"},
                                           StdCase{kExp, 3, 0, -2.5e-300, "-2,50E-300"},
                                           StdCase{kExp, 3, 2, 0, "0,00E+00"}),
                         TCaseName());

// General drops trailing zeros and the plus sign of the exponent. It stays with plain digits down
// to 0.0001 and changes at 0.00001; upwards it changes when the integer part outgrows the
// precision, as the seven digits of 1234567 do with 6.
INSTANTIATE_TEST_SUITE_P(General, FloatToStrSepTest,
                         ::testing::Values(StdCase{kGeneral, 15, 0, 1e20, "1E20"},
                                           StdCase{kGeneral, 15, 0, 0.0001, "0,0001"},
                                           StdCase{kGeneral, 15, 0, 0.00001, "1E-5"},
                                           StdCase{kGeneral, 6, 0, 123.456, "123,456"},
                                           StdCase{kGeneral, 6, 0, 1234567, "1,23457E6"},
                                           StdCase{kGeneral, 15, 0, 0.1, "0,1"},
                                           StdCase{kGeneral, 15, 0, 0, "0"},
                                           StdCase{kGeneral, 15, 3, 2.5e-7, "2,5E-007"},
                                           StdCase{kGeneral, 15, 0, -150, "-150"}),
                         TCaseName());

TEST(FloatToStrSep, ZeroSeparatorUsesTheNumberSettings) {
  // The settings get a point here, so the two calls differ: '\0' takes the point from them, an
  // explicit comma overrides them.
  TSeparatorGuard guard('.');
  EXPECT_EQ(FloatToStrSep(kFixed, 10, 2, '\0', 2.5), "2.50");
  EXPECT_EQ(FloatToStrSep(kFixed, 10, 2, ',', 2.5), "2,50");
}

// Here a is the number of significant digits; 0 gives the same as 1 would, and only a modulo 100
// counts.
struct SigCase {
  int a;
  double x;
  const char* text;
};

void PrintTo(const SigCase& c, std::ostream* os) { *os << c.x << ", a = " << c.a; }

class FloatToSigStrTest : public ::testing::TestWithParam<SigCase> {};

TEST_P(FloatToSigStrTest, WritesSignificantDigits) {
  const SigCase& c = GetParam();
  EXPECT_EQ(FloatToSigStr(c.a, ',', c.x), c.text) << "a = " << c.a << ", x = " << c.x;
}

// Halves go to the even digit: 2.5 gives "2" and -3.5 gives "-4". Below 1, a limits the decimals
// instead, so 0.0123 with 3 is "0,012"; 0.001 with 2 would leave only zeros and is written as
// "1,0E-3".
INSTANTIATE_TEST_SUITE_P(Values, FloatToSigStrTest,
                         ::testing::Values(SigCase{1, 2.5, "2"}, SigCase{1, -3.5, "-4"},
                                           SigCase{0, 1234, "1E3"}, SigCase{0, 0.5, "0,5"},
                                           SigCase{3, 12.345, "12,3"}, SigCase{3, 123, "123"},
                                           SigCase{3, 1.5, "1,50"}, SigCase{2, 0.5, "0,50"},
                                           SigCase{2, -0.05, "-0,05"}, SigCase{3, 0.0123, "0,012"},
                                           SigCase{2, 0.001, "1,0E-3"}, SigCase{3, 0, "0,00"},
                                           SigCase{103, 12.345, "12,3"} /* a modulo 100 */,
                                           SigCase{3, 12345, "1,23E4"}),
                         TCaseName());

}  // namespace
