#include "widgets/system_number_settings.h"

#include <QLocale>

#include "core/model/number_settings.h"

void UseSystemNumberSettings(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  // Locales whose separator is no single Latin-1 character fall back to the comma.
  const char16_t c = point.size() == 1 ? point.at(0).unicode() : u',';
  SetDecimalSeparator(c < 0x80 ? static_cast<char>(c) : ',');
}
