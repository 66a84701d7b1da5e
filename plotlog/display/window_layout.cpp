/*
 * Finds the whole enlargement factor and the centring offsets for the graph picture in a window of
 * a given size.
 */
#include "plotlog/display/window_layout.h"

#include <algorithm>

namespace plotlog {

int WholeScaleFor(int width, int height) {
  return std::max(1, std::min(width / PlanarScreen::kWidth, height / PlanarScreen::kHeight));
}

WindowPlacement PlaceInWindow(int window_width, int window_height) {
  WindowPlacement placement;
  placement.scale = WholeScaleFor(window_width, window_height);
  // For a 1600 x 1000 window: scale is 2, x is (1600 - 1280) / 2 = 160, and y is (1000 - 960) / 2
  // = 20.
  placement.x = std::max(0, (window_width - PlanarScreen::kWidth * placement.scale) / 2);
  placement.y = std::max(0, (window_height - PlanarScreen::kHeight * placement.scale) / 2);
  return placement;
}

}  // namespace plotlog
