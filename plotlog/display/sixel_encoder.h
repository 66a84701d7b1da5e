// The graph as a sixel image: the terminal's own bitmap graphics, sent as text.
//
// The graph uses colour 0 and colour 15 only, so the image has two colour registers: black for
// colour 0 and white for every other colour. Every pixel is painted with one of them, so the
// picture does not depend on the terminal's background or on how it treats unpainted pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotlog/planar_screen.h"

namespace plotlog {

struct SixelSize {
  int width = PlanarScreen::kWidth;
  int height = PlanarScreen::kHeight;
  bool Shrunk() const { return width < PlanarScreen::kWidth || height < PlanarScreen::kHeight; }
};

// The largest picture of the screen's 4:3 shape that fits into the given room in pixels, never
// larger than the screen itself; the screen's size when the room is not known (zero or less).
// At least 1 x 1.
SixelSize SixelSizeFor(int room_width, int room_height);

// The screen at the given size (held to 1 x 1 up to the screen's own), one byte per picture
// pixel (1 white, 0 black), rows top down.
// Screen column x belongs to picture column x * width / 640 (rounded down), and likewise for
// rows, so each screen pixel lands in exactly one picture pixel; a picture pixel is white when
// any of its screen pixels is lit.
void ShrinkScreen(const PlanarScreen& screen, SixelSize size, std::vector<std::uint8_t>& lit);

// One line for below a shrunk picture: that a larger terminal or a window shows it whole (and
// its size, where there is room). The longest of a few wordings that fits in `columns` - 1
// characters, cut when none does, so that writing it never scrolls the screen.
std::string ShrunkPictureHint(SixelSize size, int columns);

// Appends the complete device control string (introducer to terminator) for the screen at the
// given size (at most the screen's). Shrinking by any factor, whole or not, keeps every lit
// pixel: each screen pixel belongs to exactly one picture pixel, and a picture pixel is white
// when any of its screen pixels is lit, so one-pixel lines never vanish between two picture
// pixels.
void AppendSixelImage(const PlanarScreen& screen, SixelSize size, std::string& out);

}  // namespace plotlog
