// The graph screen as a PNG picture: 640 x 480, 4-bit indexed colour with the sixteen colours
// of the PC's graphics mode (0 black, 15 white).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotlog/planar_screen.h"

namespace plotlog {

struct PngResult {
  int error_number = 0;  // errno of a failed file operation, 0 otherwise
  std::string message;   // one line saying why (for a file, the system's reason); empty on success
  bool ok() const { return message.empty(); }
};

struct PaletteColour {
  std::uint8_t red, green, blue;
};
// The colours a 4-bit pixel value stands for.
extern const PaletteColour kScreenPalette[16];

// Packs row y of the screen (0 at the top) into `row`, 320 bytes of 4-bit pixels, the left pixel
// in the high nibble.
void PackScreenRow(const PlanarScreen& screen, int y, std::uint8_t* row);

// Packs the screen as PNG rows of 4-bit pixels: 320 bytes a row, the left pixel in the high
// nibble.
void PackScreenNibbles(const PlanarScreen& screen, std::vector<std::uint8_t>& packed);

// Encodes the screen into `png` (replacing what it held).
PngResult EncodeScreenPng(const PlanarScreen& screen, std::vector<std::uint8_t>& png);

// Writes the picture to a file, created or replaced. The picture goes to a new file in the same
// folder first and is renamed over the name only once it is complete (not waiting for the disk:
// see WriteWhole); a failure removes that file and leaves whatever the name held before untouched. A name that is a
// symbolic link replaces the file it points to; one that is a device or a pipe is written to
// directly.
PngResult WriteScreenPng(const PlanarScreen& screen, const std::string& path);

}  // namespace plotlog
