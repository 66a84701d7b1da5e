// The graph as a sixel image: the terminal's own bitmap graphics, sent as text.
//
// The graph uses colour 0 and colour 15 only, so the image has two colour registers: black for
// colour 0 and white for every other colour. Every pixel is painted with one of them, so the
// picture does not depend on the terminal's background or on how it treats unpainted pixels.
#pragma once

#include <string>

#include "plotlog/planar_screen.h"

namespace plotlog {

// The smallest whole factor that makes the 640 x 480 screen fit into the given room in pixels;
// 1 when it fits already or when the room is not known (zero or less).
int SixelScaleFor(int room_width, int room_height);

// Appends the complete device control string (introducer to terminator) for the screen shrunk
// by `scale` (1 or more): each scale x scale block becomes one pixel, white when any pixel in it
// is lit, so that one-pixel lines survive the shrinking. The image is ceil(640 / scale) by
// ceil(480 / scale) pixels.
void AppendSixelImage(const PlanarScreen& screen, int scale, std::string& out);

}  // namespace plotlog
