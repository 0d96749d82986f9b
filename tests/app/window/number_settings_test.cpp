// The desktop's number settings, taken at start by the widget layer, are the ones every layer
// formats with.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "tests/support/separator_guard.h"
#include "widgets/system_number_settings.h"

namespace {

TEST(NumberSettings, DesktopLocaleReachesTheEngine) {
  const TSeparatorGuard restored(DecimalSeparator());  // the cases change it
  const struct {
    const char* locale;
    char separator;
    const char* text;
  } cases[] = {{"de_DE", ',', "10,00"}, {"en_US", '.', "10.00"}, {"fr_FR", ',', "10,00"}};
  for (const auto& c : cases) {
    UseSystemNumberSettings(QLocale(c.locale));
    EXPECT_EQ(DecimalSeparator(), c.separator) << c.locale;
    EXPECT_EQ(ValueToStr(10, 3), c.text) << c.locale;
  }
}

}  // namespace
