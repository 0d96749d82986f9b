/*
 * Checks how a window's corner is moved into a work area, using a fixed list of monitors so that
 * the screens of the machine do not matter.
 */
#include "widgets/work_area.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// A 1920 x 1080 monitor with a task bar of 40 pixels at the bottom, and a second one to its right
// with a bar of 30 pixels.
const TMonitorList kDesktop = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                               {QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1050)}};

struct FitCase {
  const char* name;
  QPoint proposed;
  QSize size;
  QPoint expected;
};

class FitToWorkAreaTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToWorkAreaTest, MovesTheCornerInsideTheNearestWorkArea) {
  const FitCase& c = GetParam();
  int x = c.proposed.x();
  int y = c.proposed.y();
  // x and y are passed by reference and hold the corrected corner afterwards.
  FitToWorkArea(kDesktop, x, y, c.size.width(), c.size.height());
  EXPECT_EQ(QPoint(x, y), c.expected);
}

// A window past an edge is set back with a margin: 1920 - 500 - 20 = 1400 across and 1040 - 300 -
// 30 = 710 down. One ending exactly at the edge stays. If it is too large to fit, the left and top
// margins of 20 win.
INSTANTIATE_TEST_SUITE_P(
    Windows, FitToWorkAreaTest,
    ::testing::Values(
        FitCase{"PastTheRightAndBottom", {1700, 900}, {500, 300}, {1400, 710}},
        FitCase{"BeforeTheLeftAndTop", {-40, -10}, {500, 300}, {20, 20}},
        FitCase{"Inside", {100, 200}, {500, 300}, {100, 200}},
        FitCase{"EndingExactlyAtTheEdges", {1420, 740}, {500, 300}, {1420, 740}},
        FitCase{"WiderAndTallerThanTheWorkArea", {0, 0}, {2000, 1100}, {20, 20}},
        FitCase{"OnTheSecondMonitor", {3700, 900}, {500, 300}, {3320, 720}},
        FitCase{"NearestIsTheSecondMonitor", {4000, -50}, {500, 300}, {3320, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitToWorkArea, WithoutMonitorsLeavesThePoint) {
  int x = -5;
  int y = 7;
  FitToWorkArea({}, x, y, 100, 100);
  EXPECT_EQ(QPoint(x, y), QPoint(-5, 7));
}

// The form is never shown and so has no frame, which lets the frame's corner equal the expected
// point.
TEST(FitFormToWorkArea, MovesTheForm) {
  QWidget form;
  form.setGeometry(1700, 900, 500, 300);
  FitFormToWorkArea(kDesktop, form);
  EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(1400, 710));
  EXPECT_EQ(form.size(), QSize(500, 300));
}

}  // namespace
