/*
 * Pins how ReadSpiceNumber and SpiceNumberText convert between decimal text with SPICE suffixes
 * and doubles. One table feeds the reader texts it must accept, a list gives it texts it must
 * refuse, and another table feeds the writer. A seeded random run then passes the writer's text
 * back to the reader. Values are compared exactly, without a tolerance.
 */
#include "core/io/spice_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

TEST(SpiceNumber, ReadsSuffixesExponentsAndUnitLetters) {
  struct Case {
    const char* text;
    double value;  // the double of the same decimal number written out
  };
  // Case does not tell M from m: both are milli, and mega needs MEG. Letters after the suffix are
  // dropped, so "1F" is 1E-15 and not one farad. An e without digits is a unit letter ("1eV" is
  // 1), while "1.5E-3k" takes exponent and suffix together: 0.0015 * 1000 = 1.5.
  const Case cases[] = {
      {"1k", 1E3},        {"4.7k", 4.7E3},     {"4.7K", 4.7E3},    {"100n", 100E-9},
      {"10MEG", 10E6},    {"10meg", 10E6},     {"2.2Meg", 2.2E6},  {"1M", 1E-3},
      {"1m", 1E-3},       {"3u", 3E-6},        {"3\xC2\xB5", 3E-6}, {"3\xCE\xBC", 3E-6},
      {"22p", 22E-12},    {"1F", 1E-15},       {"5f", 5E-15},      {"2G", 2E9},
      {"1T", 1E12},       {"4.7kOhm", 4.7E3},  {"100nF", 100E-9},  {"10mH", 10E-3},
      {"1V", 1},          {"1Hz", 1},          {"1e3", 1E3},       {"1.5E-3k", 1.5},
      {"-2.2u", -2.2E-6}, {"+.5", 0.5},        {"1.", 1},          {"0", 0},
      {"1e-400", 0},      {"4.7e-9", 4.7E-9},  {"0.1u", 0.1E-6},   {"2mil", 2 * 25.4E-6},
      {"1eV", 1},         {"15k\xCE\xA9", 15E3},
      // The suffix in place of the point, as resistors are marked.
      {"4k7", 4.7E3},     {"2n2", 2.2E-9},     {"1meg5", 1.5E6},   {"4k7Ohm", 4.7E3},
      {"-1M5", -1.5E-3},  {"0k47", 470},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a reader that reports success without storing a value fails below.
    double value = -99;
    EXPECT_TRUE(ReadSpiceNumber(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(SpiceNumber, RefusesWhatIsNoNumber) {
  for (const char* text : {"", "k", "-", ".", "k5", "1k.5", "1.2k5", "1k5x3", "1..2", "abc", "1e999", "{rval}", "1,5",
                           "1 k", "1k!", "2e3e4", "--1"}) {
    // A refused text must leave the caller's variable as it was; 7 stands for that earlier value.
    double value = 7;
    EXPECT_FALSE(ReadSpiceNumber(text, value)) << text;
    EXPECT_EQ(value, 7) << text;
  }
}

TEST(SpiceNumber, WritesTheShortestTextWithASuffix) {
  struct Case {
    double value;
    const char* text;
  };
  // The suffixes end at f and T: 1E15 and 1.5E-18 lie beyond them and go out with an exponent,
  // while 999E12 still fits as "999T".
  const Case cases[] = {
      {1000, "1k"},         {4.7E-9, "4.7n"},        {1E7, "10MEG"},     {0, "0"},
      {-2.2E-6, "-2.2u"},   {0.1E-6, "100n"},        {123456, "123.456k"}, {1, "1"},
      {999.5, "999.5"},     {1E-15, "1f"},           {1.5E-18, "1.5e-18"}, {1E15, "1e+15"},
      {999E12, "999T"},     {0.001, "1m"},           {20, "20"},         {1.0 / 3, "333.3333333333333m"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpiceNumberText(c.value), c.text) << c.value;
}

// Hundreds of digits before the point are a number beyond any double, as "1e309" is, not 0;
// as many after it are one too small for a double, which reads as 0.
TEST(SpiceNumber, ManyDigitsBeforeThePointAreRefusedNotZero) {
  const std::string zeros(309, '0');
  struct Case {
    std::string text;
    bool read;
    double value;
  };
  // The range is judged after suffix and exponent are applied: 1E309 alone is refused, but with
  // "p" it is 1E309 * 1E-12 = 1E297 and is read. Leading zeros do not count as magnitude.
  const Case cases[] = {
      {"1" + zeros, false, 0},
      {"1" + zeros + ".5k", false, 0},
      {"1" + zeros + ".5p", true, 1E297},
      {"1e309", false, 0},
      {"1" + zeros.substr(1), true, 1E308},
      {"1" + zeros + "e-9", true, 1E300},
      {"0." + zeros + zeros + "1", true, 0},
      {"0" + zeros + "1k", true, 1E3},
  };
  for (const Case& c : cases) {
    double value = 7;
    EXPECT_EQ(ReadSpiceNumber(c.text, value), c.read) << c.text.size() << " " << c.text.substr(0, 5);
    EXPECT_EQ(value, c.read ? c.value : 7) << c.text.size();
  }
}

// Every double, also one with all seventeen digits, reads back with the same bits.
TEST(SpiceNumber, TextReadsBackAsTheSameDouble) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    // Signs alternate, and the exponents from -30 to 30 reach past the suffixes on both sides, so
    // texts with a suffix and texts with an exponent are both read back.
    const double value = (i % 2 == 0 ? 1 : -1) * mantissa(random) * std::pow(10.0, exponent(random));
    double back = 0;
    const std::string text = SpiceNumberText(value);
    ASSERT_TRUE(ReadSpiceNumber(text, back)) << text;
    ASSERT_EQ(back, value) << text;
  }
}

}  // namespace
