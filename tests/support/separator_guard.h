#pragma once

#include "core/model/number_settings.h"

// Sets the number settings' decimal separator while it lives and restores the one before.
class TSeparatorGuard {
 public:
  explicit TSeparatorGuard(char sep) : saved_(DecimalSeparator()) { SetDecimalSeparator(sep); }
  ~TSeparatorGuard() { SetDecimalSeparator(saved_); }
  TSeparatorGuard(const TSeparatorGuard&) = delete;
  TSeparatorGuard& operator=(const TSeparatorGuard&) = delete;

 private:
  char saved_;
};
