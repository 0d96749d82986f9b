/*
 * Formats numbers for display and for copying: shown texts get a typographic minus in front, while
 * WholeValueText keeps the plain hyphen for spreadsheets.
 */
#include "app/presentation/value_text.h"

#include "core/model/number_utils.h"

namespace {

std::string WithMinus(std::string text) {
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
  return text;
}

}  // namespace

std::string FixedValueText(double x, int decimals) {
  return WithMinus(FloatToStrSep(TFloatFormat::Fixed, 15, decimals, '\0', x));
}

std::string PrefixValueText(double x, int s) { return WithMinus(ValueToStr(x, s)); }

std::string WholeValueText(double x) {
  return FloatToStrSep(TFloatFormat::General, 15, 0, '\0', x);
}
