// Where the graph goes in a desktop window: enlarged by a whole factor only, so that every
// screen pixel becomes the same square of window pixels, and centred on black.
#pragma once

#include "plotlog/planar_screen.h"

namespace plotlog {

struct WindowPlacement {
  int scale = 1;
  int x = 0;  // the picture's top-left corner in the window
  int y = 0;
};

// The largest whole factor at which 640 x 480 fits into the area, at least 1.
int WholeScaleFor(int width, int height);

// The picture in a window of the given size. A window smaller than the picture shows its
// top-left part.
WindowPlacement PlaceInWindow(int window_width, int window_height);

// Calls paint(x, length) for each run of lit pixels (any colour but 0) on one screen row,
// left to right: the graph is mostly black, so painting runs is cheaper than pixels.
template <typename RunPainter>
void ForEachLitRun(const PlanarScreen& screen, int y, RunPainter&& paint) {
  int x = 0;
  while (x < PlanarScreen::kWidth) {
    if (screen.ColourAt(x, y) == 0) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < PlanarScreen::kWidth && screen.ColourAt(x, y) != 0) ++x;
    paint(start, x - start);
  }
}

}  // namespace plotlog
