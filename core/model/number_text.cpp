// The number forms with SI prefixes and engineering exponents.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/model/float_text.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "core/model/si_prefix.h"

namespace {

constexpr double kMinPrefixed = 1e-15;
constexpr double kMaxPrefixed = 1e15;

// Just below the decade boundaries, so a value that rounds to a thousand already gets the next
// prefix.
constexpr std::array<double, 9> kPrefixThresholds = {9.99e-14, 9.99e-11, 9.99e-8, 9.99e-5, 0.0999,
                                                     999.0,    999000.0, 9.99e8,  9.99e11};

// The limits at which the rounded scaled value gains an integer digit.
constexpr std::array<double, 3> kIntegerDigitLimits = {0.99999, 9.9999, 99.999};

constexpr std::array<int64_t, 9> kPow10 = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

// m is the value times 10^decimals, already rounded. With 3 decimals 4007 splits into 4 and 7, and
// the 7 is padded to "007".
std::string DecimalText(int64_t m, int decimals, char sep) {
  std::string fraction = std::to_string(m % kPow10[decimals]);
  fraction.insert(0, decimals - fraction.size(), '0');
  return std::to_string(m / kPow10[decimals]) + sep + fraction;
}

// Beyond the prefix range the digits keep the engineering shape: n significant digits and an
// exponent that is a multiple of three (2,5000E15 style), instead of an integer that overflows.
std::string LargeValueDigits(int n, char sep, double v) {
  // For 2.5e16 and n = 5 the digits are "25000" with exponent 16; shift 1 moves one more digit
  // before the separator, giving 25,000E15. The caller passes only magnitudes above 1E15, so the
  // exponent is positive and the remainder is 0 to 2.
  const TSciDigits s = ScientificDigits(v, n);
  const int shift = s.exponent % 3;
  std::string integer = s.digits.substr(0, shift + 1);
  // With n = 2 and shift 2 there are too few digits, so "25" is filled up to "250".
  integer.append(shift + 1 - integer.size(), '0');
  std::string text = (s.negative ? "-" : "") + integer;
  if (static_cast<int>(s.digits.size()) > shift + 1) text += sep + s.digits.substr(shift + 1);
  return text + "E" + std::to_string(s.exponent - shift);
}

// e is the number of integer digits after rounding. With n = 4, 4.7 has e = 1 and m = 4700, shown
// with 3 decimals. With n = 2, 470 has e = 3: it is rounded to 47 tens and written as 470. n must
// be at most 8, the last index of kPow10.
std::string PrefixDigits(int n, char sep, double v) {
  const double a = std::fabs(v);
  const int e =
      static_cast<int>(std::count_if(kIntegerDigitLimits.begin(), kIntegerDigitLimits.end(),
                                     [a](double limit) { return a >= limit; }));
  const auto m = static_cast<int64_t>(n >= e ? std::nearbyint(a * kPow10[n - e])
                                             : std::nearbyint(a / kPow10[e - n]));
  if (m == 0) return "0" + std::string(1, sep) + std::string(n, '0');
  std::string text = n > e ? DecimalText(m, n - e, sep) : std::to_string(m * kPow10[e - n]);
  return v < 0 ? "-" + text : text;
}

}  // namespace

TPrefixChoice SelectPrefix(double x) {
  const double a = std::fabs(x);
  // Written as a negated range test so that NaN, which fails every comparison, also ends up
  // without a prefix.
  if (!(a >= kMinPrefixed && a <= kMaxPrefixed)) return {kNoPrefix, x};
  // 4700 reaches six of the thresholds and gets position 7, one step of a thousand above
  // kNoPrefix.
  const int c =
      1 + static_cast<int>(std::count_if(kPrefixThresholds.begin(), kPrefixThresholds.end(),
                                         [a](double t) { return a >= t; }));
  return {c, ApplyPrefix(x, c)};
}

TDigitText FloatToDigits(int n, char sep, double x) {
  sep = EffectiveSeparator(sep);
  const TPrefixChoice p = SelectPrefix(x);
  n = std::clamp(n, 2, 8);
  if (!std::isfinite(p.v)) return {NonFiniteText(p.v), p.c};
  // Only a value that SelectPrefix left unscaled can be this large; PrefixDigits would overflow
  // its integer on it.
  if (std::fabs(p.v) > kMaxPrefixed) return {LargeValueDigits(n, sep, p.v), p.c};
  return {PrefixDigits(n, sep, p.v), p.c};
}

std::string FloatToEngStr(int n, char sep, double x) {
  if (n == 1) return RoundedIntText(x);
  // n = 0 works with four digits and trims them afterwards: 4700 gives "4,700", then "4,7", then
  // "4,7E3".
  TDigitText d = FloatToDigits(n == 0 ? 4 : n, sep, x);
  if (n == 0) TrimFraction(d.text, EffectiveSeparator(sep));
  // Without a prefix nothing is appended, so an exponent already written by LargeValueDigits
  // remains the only one.
  if (d.c != kNoPrefix) d.text += "E" + std::to_string(3 * (d.c - kNoPrefix));
  return d.text;
}

std::string FloatToPrefixStr(int n, const std::string& infix, char sep, double x) {
  if (n == 1) return RoundedIntText(x);
  const TDigitText d = FloatToDigits(n, sep, x);
  if (d.c == kNoPrefix) return d.text;
  return d.text + infix + PrefixLetter(d.c);
}

std::string ValueToStr(double x, int s) {
  const TPrefixChoice p = SelectPrefix(x);
  const double a = std::fabs(p.v);
  // Each integer digit less adds a decimal, which keeps the number of digits steady: for s = 3,
  // 470 gets 1 decimal, 47 gets 2 and 4.7 gets 3.
  int decimals = s - 2 + (a < 100) + (a < 10) + (a < 1);
  // Zero and values too small for a prefix show as a plain 0.
  if (a < 0.0999) decimals = 0;
  std::string text = FixedText(p.v, 6, std::max(decimals, 0), DecimalSeparator());
  if (p.c != kNoPrefix) text += PrefixLetter(p.c);
  return text;
}
