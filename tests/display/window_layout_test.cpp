/*
 * Tests the window layout helpers: the whole-number scale for a window size, where the picture
 * sits in a window, and the runs of lit pixels in one screen row.
 */
#include "plotlog/display/window_layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/display/test_pattern.h"

namespace {

TEST(WindowLayoutTest, WholeFactorsOnlyAndNeverBelowOne) {
  struct Case {
    int width, height, scale;
  };
  // The expected scale is the largest whole factor at which 640 × 480 fits both ways, never below
  // 1. At 1279 wide it stays 1, and 2000 × 959 is held at 1 by its height.
  const Case cases[] = {
      {640, 480, 1}, {1279, 1000, 1}, {1280, 960, 2}, {1920, 1016, 2}, {3840, 2096, 4}, {100, 100, 1}, {2000, 959, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(plotlog::WholeScaleFor(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(WindowLayoutTest, PictureIsCentredOrPinnedToTheTopLeft) {
  // 1401 × 1100 fits scale 2 (1280 × 960). The spare 121 and 140 pixels are halved, with the odd
  // pixel dropped: 60 and 70.
  const plotlog::WindowPlacement larger = plotlog::PlaceInWindow(1401, 1100);
  EXPECT_EQ(larger.scale, 2);
  EXPECT_EQ(larger.x, 60);
  EXPECT_EQ(larger.y, 70);
  const plotlog::WindowPlacement smaller = plotlog::PlaceInWindow(500, 400);
  EXPECT_EQ(smaller.scale, 1);
  EXPECT_EQ(smaller.x, 0);
  EXPECT_EQ(smaller.y, 0);
}

TEST(WindowLayoutTest, LitRunsCoverExactlyTheLitPixels) {
  plotlog::PlanarScreen screen;
  for (int x : {0, 1, 2, 10, 300, 301, 639}) display_test::SetPixel(screen, x, 7, 15);
  display_test::SetPixel(screen, 5, 7, 9);  // any colour but black is lit
  std::vector<std::pair<int, int>> runs;
  plotlog::ForEachLitRun(screen, 7, [&](int x, int length) { runs.emplace_back(x, length); });
  // Runs are (first x, length) from left to right. Colour 9 at x 5 forms a run of its own, and 639
  // ends at the row's last pixel.
  const std::vector<std::pair<int, int>> expected{{0, 3}, {5, 1}, {10, 1}, {300, 2}, {639, 1}};
  EXPECT_EQ(runs, expected);
}

}  // namespace
