// A screen that exercises the picture encoders: lines and dots on every edge, runs of every
// length, pixels on both sides of each six-row band, and a colour other than 0 and 15.
#pragma once

#include <cstdint>
#include <vector>

#include "plotlog/planar_screen.h"

namespace display_test {

void SetPixel(plotlog::PlanarScreen& screen, int x, int y, std::uint8_t colour);
plotlog::PlanarScreen PatternScreen();
plotlog::PlanarScreen FilledScreen(std::uint8_t colour);

// The picture as it should look: one byte per pixel, 0 black and 255 white, shrunk to the
// given size with a picture pixel lit when any screen pixel it stands for is (screen column x
// stands in picture column x * width / 640, rows likewise).
struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
GrayImage ExpectedImage(const plotlog::PlanarScreen& screen, int width = plotlog::PlanarScreen::kWidth,
                        int height = plotlog::PlanarScreen::kHeight);
// The picture enlarged: each pixel a `factor` x `factor` square.
GrayImage EnlargedImage(const plotlog::PlanarScreen& screen, int factor);

}  // namespace display_test
