/*
 * Points the configuration folder at a path ending in a slash and checks that AppData comes back
 * without it, as must Documents, whose value depends on the machine.
 */
#include "widgets/folders/special_folder.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_environment.h"

namespace {

TEST(SpecialFolder, FollowsTheDesktopSettingsWithoutTrailingDelimiter) {
  TScopedEnvironment environment;
  environment.Set("XDG_CONFIG_HOME", "/tmp/tarvolin-config/");
  EXPECT_EQ(GetSpecialFolder(TSpecialFolder::AppData), "/tmp/tarvolin-config");
  const std::string documents = GetSpecialFolder(TSpecialFolder::Documents);
  EXPECT_FALSE(documents.empty());
  EXPECT_NE(documents.back(), '/');
}

}  // namespace
