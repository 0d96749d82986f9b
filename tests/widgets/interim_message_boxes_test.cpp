/*
 * Checks how a window's proposed corner is moved so that the window stays inside the work area.
 */
#include "widgets/interim_message_boxes.h"

#include <gtest/gtest.h>

#include "tests/widgets/qt_print.h"

namespace {

TEST(FitToWorkArea, KeepsTheWindowInsideWithItsMargins) {
  struct Case {
    const char* name;
    QPoint proposed;
    QSize size;
    QPoint expected;
  };
  const QRect workArea(0, 0, 1920, 1040);
  // Past the bottom right, x is 1920 - 500 - 20 = 1400 and y is 1040 - 300 - 30 = 710. An
  // oversized window goes to 20 from the left or top.
  const Case cases[] = {
      {"inside stays", {100, 100}, {500, 300}, {100, 100}},
      {"beyond the bottom right", {1700, 900}, {500, 300}, {1400, 710}},
      {"beyond the top left", {-40, -10}, {500, 300}, {20, 20}},
      {"wider than the work area", {0, 0}, {2000, 300}, {20, 0}},
      {"taller than the work area", {0, 10}, {500, 1100}, {0, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interim::FitToWorkArea(workArea, c.proposed, c.size), c.expected) << c.name;
  }
}

}  // namespace
