/*
 * Scales values by whole powers of a thousand, multiplying or dividing so that no inexact factor
 * such as 1e-6 is needed.
 */
#include "core/model/si_prefix.h"

#include <array>
#include <string>

#include "core/model/number_utils.h"

namespace {

// 10^0 .. 10^15, all exact in a double.
constexpr std::array<double, 6> kThousands = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15};

// The distance from kNoPrefix is the index: c = 4 gives 2, so 1e6. No range check here, unlike
// PrefixLetter.
double Thousands(int c) { return kThousands[c < kNoPrefix ? kNoPrefix - c : c - kNoPrefix]; }

}  // namespace

const std::string& PrefixLetter(int c) {
  static const std::array<std::string, 11> letters = {"", "f", "p", "n", "\xC2\xB5", "m",
                                                      "", "k", "M", "G", "T"};
  return letters[c >= 1 && c <= 10 ? c : kNoPrefix];
}

double ApplyPrefix(double x, int c) { return c < kNoPrefix ? x * Thousands(c) : x / Thousands(c); }

double RemovePrefix(double shown, int c) {
  return c < kNoPrefix ? shown / Thousands(c) : shown * Thousands(c);
}
