/*
 * Converts numbers to the text a float edit shows and strips that text again for reading.
 * FloatFormatText selects the conversion, FloatEditText adds the edit's own grouping, and
 * WithoutGrouping removes what they added. Both directions ask HasOwnGrouping which separator
 * applies, so they must stay in step.
 */
#include "widgets/num_float_format.h"

#include <algorithm>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"

namespace {

// The German number settings' currency.
constexpr const char* kCurrencySign = "€";

bool HasOwnGrouping(TNumFloatFormat format) {
  return format == TNumFloatFormat::ffNumber || format == TNumFloatFormat::ffCurrency;
}

// Thousands separators in the integer digits of a fixed-point text; a text in scientific form
// stays as it is.
std::string GroupThousands(const std::string& text) {
  if (text.find('E') != std::string::npos) return text;
  // With no decimal separator find gives npos, and the minimum makes the whole text the integer
  // part. With a decimal comma "1234567,89" splits into "1234567" and ",89".
  const size_t separator = std::min(text.find(DecimalSeparator()), text.size());
  return GroupDigits(text.substr(0, separator), GroupSeparator()) + text.substr(separator);
}

std::string StandardText(TFloatFormat format, int digits, int decimal, double x) {
  return FloatToStrSep(format, digits, decimal, '\0', x);
}

}  // namespace

// Differs from the decimal separator in either case, so grouping stays distinguishable from the
// fraction.
char GroupSeparator() { return DecimalSeparator() == ',' ? '.' : ','; }

std::string FloatFormatText(TNumFloatFormat format, int digits, int decimal, double x) {
  switch (format) {
    case TNumFloatFormat::ffGeneral:
      return StandardText(TFloatFormat::General, digits, decimal, x);
    case TNumFloatFormat::ffExponent:
      return StandardText(TFloatFormat::Exponent, digits, decimal, x);
    // Shares the fixed-point return after the switch.
    case TNumFloatFormat::ffFixed:
      break;
    case TNumFloatFormat::ffNumber:
      return GroupThousands(StandardText(TFloatFormat::Fixed, digits, decimal, x));
    case TNumFloatFormat::ffCurrency:
      return GroupThousands(StandardText(TFloatFormat::Fixed, digits, decimal, x)) + " " +
             kCurrencySign;
    // This form and the prefix form take only digits; decimal has no effect on them.
    case TNumFloatFormat::ffNormalized:
      return FloatToEngStr(digits, '\0', x);
    case TNumFloatFormat::ffPrefix:
      return FloatToPrefixStr(digits, " ", '\0', x);
  }
  return StandardText(TFloatFormat::Fixed, digits, decimal, x);
}

std::string FloatEditText(TNumFloatFormat format, int digits, int decimal, char thSeparator,
                          double x) {
  // Formats that already carry separators get '\0' here, or they would be grouped twice.
  return GroupDigits(FloatFormatText(format, digits, decimal, x),
                     HasOwnGrouping(format) ? '\0' : thSeparator);
}

std::string WithoutGrouping(const std::string& text, TNumFloatFormat format, char thSeparator) {
  std::string number = text;
  if (format == TNumFloatFormat::ffCurrency) {
    const std::string sign = kCurrencySign;
    // The sign takes several bytes in UTF-8, so it is erased as a whole string, repeatedly until
    // none is left.
    for (size_t at = number.find(sign); at != std::string::npos; at = number.find(sign)) {
      number.erase(at, sign.size());
    }
  }
  const char group = HasOwnGrouping(format) ? GroupSeparator() : thSeparator;
  // A group character equal to the decimal separator is kept: removing it would turn "1,5" into
  // "15".
  if (group != '\0' && group != DecimalSeparator()) {
    number.erase(std::remove(number.begin(), number.end(), group), number.end());
  }
  return number;
}
