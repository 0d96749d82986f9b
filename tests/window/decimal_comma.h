/*
 * Sets the decimal separator to a comma for one scope, then restores the earlier one.
 */
#pragma once

#include "core/number_settings.h"

// German number settings while it lives.
class TDecimalComma {
 public:
  TDecimalComma() : saved_(DecimalSeparator()) { SetDecimalSeparator(','); }
  ~TDecimalComma() { SetDecimalSeparator(saved_); }
  // A copy would restore the separator twice.
  TDecimalComma(const TDecimalComma&) = delete;
  TDecimalComma& operator=(const TDecimalComma&) = delete;

 private:
  char saved_;
};
