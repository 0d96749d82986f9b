/*
 * Pins down how doubles are turned into text: the choice of prefix step, the rounded digits, the
 * engineering form with an exponent, the form with a prefix letter and the value text for dialogs.
 * Tables fix the exact texts around the steps' thresholds. Loops over many magnitudes then feed
 * the texts back through TextToFloat and StrToValue, so writing and reading have to change
 * together. ValueToStr takes its separator from the number settings, which is why its tests set up
 * a TSeparatorGuard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/model/number_utils.h"
#include "tests/case_name.h"
#include "tests/support/separator_guard.h"

namespace {

// The micro sign U+00B5 as its two UTF-8 bytes.
const std::string kMicro = "\xC2\xB5";

// In the table, c = 6 means no prefix and each step up or down is a factor of 1000, so v is x
// divided by 1000 to the power c - 6. For x = 999 and c = 7 that is 0.999.
struct PrefixCase {
  double x;
  int c;
  double v;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.x; }

class SelectPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(SelectPrefixTest, ChoosesThePrefixAtTheThresholds) {
  const PrefixCase& p = GetParam();
  const TPrefixChoice got = SelectPrefix(p.x);
  EXPECT_EQ(got.c, p.c) << "x = " << p.x;
  EXPECT_DOUBLE_EQ(got.v, p.v) << "x = " << p.x;
  // The choice goes by magnitude alone: a negative value gets the same c and the negated v.
  const TPrefixChoice mirrored = SelectPrefix(-p.x);
  EXPECT_EQ(mirrored.c, p.c) << "x = " << -p.x;
  EXPECT_DOUBLE_EQ(mirrored.v, -p.v) << "x = " << -p.x;
}

// Below 1 the next step takes over at 99.9 of the smaller one: 9.98e-14 stays at 99.8 with c = 1,
// while 9.99e-14 becomes 0.0999 with c = 2. From 1 upwards the change comes at 999. The top step
// still covers 1e15 as 1000; above that, and below 1e-15, c falls back to 6 and the value stays
// unscaled.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SelectPrefixTest,
    ::testing::Values(PrefixCase{0, 6, 0}, PrefixCase{9.9e-16, 6, 9.9e-16}, PrefixCase{1e-15, 1, 1},
                      PrefixCase{9.98e-14, 1, 99.8}, PrefixCase{9.99e-14, 2, 0.0999},
                      PrefixCase{9.99e-11, 3, 0.0999}, PrefixCase{1e-8, 3, 10},
                      PrefixCase{9.99e-5, 5, 0.0999}, PrefixCase{0.0998, 5, 99.8},
                      PrefixCase{0.0999, 6, 0.0999}, PrefixCase{998.99, 6, 998.99},
                      PrefixCase{999, 7, 0.999}, PrefixCase{999000, 8, 0.999},
                      PrefixCase{9.99e8, 9, 0.999}, PrefixCase{9.99e11, 10, 0.999},
                      PrefixCase{1e15, 10, 1000}, PrefixCase{1.1e15, 6, 1.1e15}),
    TCaseName());

struct TextCase {
  double x;
  const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.x; }

class EngStr5Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(EngStr5Test, WritesFiveSignificantDigitsAndAThousandsExponent) {
  const TextCase& t = GetParam();
  EXPECT_EQ(FloatToEngStr(5, ',', t.x), t.text) << "x = " << t.x;
}

// The decimals shrink as the integer part grows, as in "1,0000", "20,000" and "100,00". Values
// below 1 get five decimals, as does zero.
INSTANTIATE_TEST_SUITE_P(Examples, EngStr5Test,
                         ::testing::Values(TextCase{1000, "1,0000E3"}, TextCase{4700, "4,7000E3"},
                                           TextCase{1e-8, "10,000E-9"}, TextCase{1e7, "10,000E6"},
                                           TextCase{0.01, "10,000E-3"},
                                           TextCase{100000, "100,00E3"}, TextCase{20, "20,000"},
                                           TextCase{-90, "-90,000"}, TextCase{0, "0,00000"},
                                           TextCase{1, "1,0000"}, TextCase{0.5, "0,50000"},
                                           TextCase{100, "100,00"}),
                         TCaseName());

// 9.995e-8 is 99.95E-9, which is past 99.9, so it is written as 0,09995E-6. 0.999995 rounds up to
// 1 and then loses one decimal to keep five digits. -1e-20 rounds to zero and must not keep its
// minus sign.
INSTANTIATE_TEST_SUITE_P(RangeEdges, EngStr5Test,
                         ::testing::Values(TextCase{0.09995, "0,09995"},
                                           TextCase{9.995e-8, "0,09995E-6"},
                                           TextCase{1e-7, "0,10000E-6"}, TextCase{999, "0,99900E3"},
                                           TextCase{998.99, "998,99"}, TextCase{0.999995, "1,0000"},
                                           TextCase{-1e-20, "0,00000"}, TextCase{2.5, "2,5000"},
                                           TextCase{-4.7e-12, "-4,7000E-12"},
                                           TextCase{5e14, "500,00E12"}),
                         TCaseName());

// Beyond 1E15 there is no prefix; the digits carry their own thousands exponent.
INSTANTIATE_TEST_SUITE_P(BeyondThePrefixes, EngStr5Test,
                         ::testing::Values(TextCase{2.5e16, "25,000E15"},
                                           TextCase{-1.234567e21, "-1,2346E21"},
                                           TextCase{4.7e300, "4,7000E300"},
                                           TextCase{1e308, "100,00E306"}, TextCase{INFINITY, "INF"},
                                           TextCase{-INFINITY, "-INF"}, TextCase{NAN, "NAN"}),
                         TCaseName());

// The first argument selects the form: 0 drops trailing zeros, 1 writes a whole number without an
// exponent, and from 2 to 8 it is the number of digits.
TEST(FloatToEngStr, OtherModes) {
  EXPECT_EQ(FloatToEngStr(0, ',', 4700), "4,7E3");
  EXPECT_EQ(FloatToEngStr(0, ',', 1000), "1E3");
  EXPECT_EQ(FloatToEngStr(0, ',', 20), "20");
  EXPECT_EQ(FloatToEngStr(0, ',', 0), "0");
  EXPECT_EQ(FloatToEngStr(0, ',', 2.5e16), "25E15");
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(FloatToEngStr(1, ',', 2.5), "2");
  EXPECT_EQ(FloatToEngStr(1, ',', 3.5), "4");
  EXPECT_EQ(FloatToEngStr(1, ',', -0.4), "0");
  EXPECT_EQ(FloatToEngStr(1, ',', 4700.6), "4701");
  EXPECT_EQ(FloatToEngStr(1, ',', 1e20), "100000000000000000000");
  EXPECT_EQ(FloatToEngStr(3, '.', 4700), "4.70E3");
  EXPECT_EQ(FloatToEngStr(-3, ',', 4700), "4,7E3") << "n below 2 is held at 2";
  EXPECT_EQ(FloatToEngStr(12, ',', 1000.0 / 3), "333,33333") << "n above 8 is held at 8";
}

// 2.25 and 2.75 are exact in binary, so they are true ties. With two digits, 455 is a tie between
// 450 and 460 and goes to 460, as 46 is even; 445 goes to 440 for the same reason.
TEST(FloatToDigits, RoundsHalvesToEven) {
  EXPECT_EQ(FloatToDigits(2, ',', 2.25).text, "2,2");
  EXPECT_EQ(FloatToDigits(2, ',', 2.75).text, "2,8");
  EXPECT_EQ(FloatToDigits(2, ',', 456).text, "460") << "n = 2 with three integer digits";
  EXPECT_EQ(FloatToDigits(2, ',', 455).text, "460");
  EXPECT_EQ(FloatToDigits(2, ',', 445).text, "440");
}

TEST(FloatToDigits, ZeroSeparatorUsesTheNumberSettings) {
  TSeparatorGuard guard('.');
  EXPECT_EQ(FloatToDigits(5, '\0', 4700).text, "4.7000");
  // The text holds only the scaled digits, so c has to go with it: "4.7000" with c = 7 is 4700.
  EXPECT_EQ(FloatToDigits(5, '\0', 4700).c, 7);
}

// Whatever the magnitude, the circuit file must read back what the engineering form wrote.
TEST(FloatToEngStr, ReadsBackWithinFiveDigits) {
  // The factor 7.3 brings a different mantissa at each step, and the range runs past both ends of
  // the prefixes.
  for (double x = 1.234567e-19; x < 1e25; x *= 7.3) {
    for (const double value : {x, -x}) {
      const std::string text = FloatToEngStr(5, ',', value);
      double back = 0;
      ASSERT_TRUE(TextToFloat(text, ',', back)) << value << " -> " << text;
      // Below 1e-15 the text is zero, so the whole value is lost and only an absolute bound fits.
      // Elsewhere the worst case lies near 0.0999, where five decimals leave an error of up to
      // 0.000005, about 5e-5 of the value.
      const double tolerance = std::fabs(value) < 1e-15 ? 1e-15 : std::fabs(value) * 1e-4;
      EXPECT_NEAR(back, value, tolerance) << value << " -> " << text;
    }
  }
}

// The infix appears only in front of a letter, so 20 gets no trailing blank. With 1 as the first
// argument the value is written out whole without a letter, and 4700.5 goes to the even 4700. Past
// the last prefix an exponent takes the letter's place.
TEST(FloatToPrefixStr, WritesDigitsInfixAndLetter) {
  EXPECT_EQ(FloatToPrefixStr(4, " ", ',', 4700), "4,700 k");
  EXPECT_EQ(FloatToPrefixStr(3, "", ',', 4700), "4,70k");
  EXPECT_EQ(FloatToPrefixStr(3, "", ',', 2.2e-6), "2,20" + kMicro);
  EXPECT_EQ(FloatToPrefixStr(3, "", ',', -1e-15), "-1,00f");
  EXPECT_EQ(FloatToPrefixStr(3, "", ',', 3.3e12), "3,30T");
  EXPECT_EQ(FloatToPrefixStr(4, " ", ',', 20), "20,00") << "no prefix, no infix";
  EXPECT_EQ(FloatToPrefixStr(1, " ", ',', 4700.5), "4700");
  EXPECT_EQ(FloatToPrefixStr(3, "", ',', 2.5e16), "25,0E15");
}

// s3 and s2 are the texts expected when the second argument of ValueToStr is 3 and 2.
struct ValueTextCase {
  double x;
  const char* s3;
  const char* s2;
};

void PrintTo(const ValueTextCase& c, std::ostream* os) { *os << c.x; }

class ValueToStrTest : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(ValueToStrTest, WritesTheDialogValueText) {
  const ValueTextCase& t = GetParam();
  TSeparatorGuard guard(',');
  EXPECT_EQ(ValueToStr(t.x, 3), t.s3) << "x = " << t.x;
  EXPECT_EQ(ValueToStr(t.x, 2), t.s2) << "x = " << t.x;
}

// The second argument is one less than the number of digits: 4700 gives "4,700k" for 3 and "4,70k"
// for 2. With 150 and 2 no decimals remain, so the separator goes as well. Zero is a bare "0".
INSTANTIATE_TEST_SUITE_P(
    Examples, ValueToStrTest,
    ::testing::Values(ValueTextCase{1000, "1,000k", "1,00k"},
                      ValueTextCase{4700, "4,700k", "4,70k"},
                      ValueTextCase{0.01, "10,00m", "10,0m"},
                      ValueTextCase{1e-8, "10,00n", "10,0n"}, ValueTextCase{1e7, "10,00M", "10,0M"},
                      ValueTextCase{1e6, "1,000M", "1,00M"}, ValueTextCase{20, "20,00", "20,0"},
                      ValueTextCase{150, "150,0", "150"}, ValueTextCase{0.5, "0,5000", "0,500"},
                      ValueTextCase{0, "0", "0"}, ValueTextCase{-90, "-90,00", "-90,0"}),
    TCaseName());

// The prefix is chosen before rounding: 999.96 becomes 0.99996 k, and its four decimals round to
// "1,0000k", one zero more than 1000 gets. Beyond the prefixes the exponent need not be a multiple
// of three.
INSTANTIATE_TEST_SUITE_P(Edges, ValueToStrTest,
                         ::testing::Values(ValueTextCase{2.2e-6, "2,200\xC2\xB5", "2,20\xC2\xB5"},
                                           ValueTextCase{-1e-20, "0", "0"},
                                           ValueTextCase{999.96, "1,0000k", "1,000k"},
                                           ValueTextCase{2.5e16, "2,5E16", "2,5E16"},
                                           ValueTextCase{-1.5e20, "-1,5E20", "-1,5E20"}),
                         TCaseName());

TEST(ValueToStr, UsesTheNumberSettingsSeparator) {
  TSeparatorGuard guard('.');
  EXPECT_EQ(ValueToStr(4700, 3), "4.700k");
}

// A shown text reads back as the value it shows, and showing that value again gives a text with
// the same value (near a prefix threshold the text may switch prefix: 999,0 shows again as
// 0,9990k).
TEST(ValueToStr, ShownTextRoundTripsThroughStrToValue) {
  TSeparatorGuard guard(',');
  for (double x = 3.21e-17; x < 1e19; x *= 3.7) {
    for (const double value : {x, -x}) {
      for (const int s : {2, 3}) {
        const std::string text = ValueToStr(value, s);
        double back = -1;
        ASSERT_TRUE(StrToValue(text, back)) << value << " -> " << text;
        double again = -1;
        ASSERT_TRUE(StrToValue(ValueToStr(back, s), again)) << text;
        // The first text has already lost digits to rounding, so the second reading is compared
        // with the first and not with the original: 4712.4 shows as 4,712k, reads as 4712 and then
        // stays there.
        EXPECT_DOUBLE_EQ(again, back) << value << " -> " << text << " -> " << back;
      }
    }
  }
}

// Here the rounded values are spelled out. 998.96 lies below 999, so it keeps no prefix although
// its text rounds up to 999,0.
TEST(ValueToStr, ReadsBackTheShownValue) {
  TSeparatorGuard guard(',');
  struct Case {
    double x;
    double shown;
  };
  for (const Case& c : {Case{1000, 1000}, Case{4712.4, 4712}, Case{998.96, 999},
                        Case{2.2e-6, 2.2e-6}, Case{-0.123456, -0.1235}, Case{2.54e16, 2.54e16}}) {
    double back = 0;
    ASSERT_TRUE(StrToValue(ValueToStr(c.x, 3), back)) << c.x;
    EXPECT_DOUBLE_EQ(back, c.shown) << c.x << " -> " << ValueToStr(c.x, 3);
  }
}

}  // namespace
