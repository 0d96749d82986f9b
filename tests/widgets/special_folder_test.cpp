/*
 * Checks that folder paths come back without a slash at the end.
 */
#include "widgets/special_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SpecialFolder, FollowsTheDesktopSettingsWithoutTrailingDelimiter) {
  // The slash at the end is deliberate: the expected path lacks it.
  setenv("XDG_CONFIG_HOME", "/tmp/tarvolin-config/", 1);
  EXPECT_EQ(GetSpecialFolder(TSpecialFolder::AppData), "/tmp/tarvolin-config");
  const std::string documents = GetSpecialFolder(TSpecialFolder::Documents);
  EXPECT_FALSE(documents.empty());
  EXPECT_NE(documents.back(), '/');
}

}  // namespace
