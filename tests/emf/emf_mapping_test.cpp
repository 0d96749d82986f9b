/*
 * Checks the conversion between logical units and device pixels both ways, in the text, 0.1 mm,
 * anisotropic and isotropic modes. A table of cases sets up a fresh mapping per row, and a second
 * test follows the extents across a change of mode.
 */
#include "emf/emf_mapping.h"

#include <gtest/gtest.h>

namespace {

struct TMapCase {
  const char* name;
  TEmfMapMode mode;
  TPoint windowOrg, windowExt, viewportOrg, viewportExt;
  TPoint logical;
  TPoint device;
};

// Default reference device: 1920 x 1440 pixels on 508 x 381 mm (96 dpi).
TEST(EmfMappingTest, LogicalToDeviceAndBack) {
  const TMapCase cases[] = {
      {"text", TEmfMapMode::mmText, {10, 20}, {}, {1, 2}, {}, {15, 25}, {6, 7}},
      // 0.1 mm units, y up: 254 units (one inch) are 96 pixels across.
      {"lometric x", TEmfMapMode::mmLoMetric, {}, {}, {}, {}, {5080, 0}, {1920, 0}},
      {"lometric y up", TEmfMapMode::mmLoMetric, {0, 3810}, {}, {}, {}, {0, 0}, {0, 1440}},
      {"anisotropic y up", TEmfMapMode::mmAnisotropic, {100, 2870}, {1900, -2770}, {0, 0},
       {950, 1385}, {1050, 100}, {475, 1385}},
      // Isotropic shrinks the larger scale: x would be 1 px/unit, y 0.5, so x becomes 0.5.
      {"isotropic", TEmfMapMode::mmIsotropic, {}, {100, 100}, {}, {100, 50}, {40, 40}, {20, 20}},
  };
  for (const TMapCase& c : cases) {
    TEmfMapping map;
    // The mode goes first, because window extents set while a fixed mode is active are ignored, as
    // the next test shows.
    map.SetMapMode(c.mode);
    map.SetWindowOrg(c.windowOrg);
    if (c.windowExt.X != 0) map.SetWindowExt(c.windowExt);
    map.SetViewportOrg(c.viewportOrg);
    if (c.viewportExt.X != 0) map.SetViewportExt(c.viewportExt);
    const TPoint device = map.LogicalToDevice(c.logical);
    EXPECT_EQ(device.X, c.device.X) << c.name;
    EXPECT_EQ(device.Y, c.device.Y) << c.name;
    // Starts from the expected device point, not the computed one, so the inverse is judged on its
    // own.
    const TPoint back = map.DeviceToLogical(c.device);
    EXPECT_EQ(back.X, c.logical.X) << c.name;
    EXPECT_EQ(back.Y, c.logical.Y) << c.name;
  }
}

TEST(EmfMappingTest, FixedModeIgnoresExtentsAndFreeModeKeepsThem) {
  TEmfMapping map;
  map.SetMapMode(TEmfMapMode::mmLoMetric);
  map.SetWindowExt({1, 1});
  EXPECT_EQ(map.WindowExt(), (TPoint{5080, 3810}));
  map.SetMapMode(TEmfMapMode::mmAnisotropic);
  EXPECT_EQ(map.WindowExt(), (TPoint{5080, 3810}));
  // The negative height is what turns y upwards; it survives the switch to the free mode.
  EXPECT_EQ(map.ViewportExt(), (TPoint{1920, -1440}));
}

}  // namespace
