/*
 * Builds the planar test screens and the gray images that the display tests compare pictures with.
 * SetPixel writes one bit per plane, and the pattern stresses frame edges, band rows, short runs,
 * a sloped line and noise. ExpectedImage and EnlargedImage turn any non-zero colour into 255,
 * shrinking or enlarging by integer arithmetic.
 */
#include "tests/display/test_pattern.h"

#include <random>

namespace display_test {

using plotlog::PlanarScreen;

// Pixel x lives in byte x/8 of its row, most significant bit first: x = 10 gives byte 1 and mask
// 0x20. Bit p of the colour sets or clears that bit in plane p, so colour 4 touches only plane 2.
void SetPixel(PlanarScreen& screen, int x, int y, std::uint8_t colour) {
  const int offset = y * PlanarScreen::kBytesPerRow + (x >> 3);
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
    auto& byte = screen.plane(p)[static_cast<std::size_t>(offset)];
    byte = static_cast<std::uint8_t>((colour & (1u << p)) ? (byte | mask) : (byte & ~mask));
  }
}

PlanarScreen PatternScreen() {
  PlanarScreen screen;
  constexpr int kRight = PlanarScreen::kWidth - 1;
  constexpr int kBottom = PlanarScreen::kHeight - 1;
  // A frame at the screen's edges, plus a full row at 423 and a full column at 39.
  for (int x = 0; x <= kRight; ++x) {
    SetPixel(screen, x, 0, 15);
    SetPixel(screen, x, kBottom, 15);
    SetPixel(screen, x, 423, 15);
  }
  for (int y = 0; y <= kBottom; ++y) {
    SetPixel(screen, 0, y, 15);
    SetPixel(screen, 39, y, 15);
    SetPixel(screen, kRight, y, 15);
  }
  // A thick rising line, as the data line is drawn.
  for (int x = 40; x < 600; ++x) {
    // y falls from 400 at x = 40 to 400 − 559·330/560 = 71 at x = 599. Each point is also set one
    // pixel left and one below.
    const int y = 400 - (x - 40) * 330 / 560;
    SetPixel(screen, x, y, 15);
    SetPixel(screen, x - 1, y, 15);
    SetPixel(screen, x, y + 1, 15);
  }
  // Rows on each side of band edges (rows 5/6, 11/12) and runs of 1 to 40 pixels.
  for (int length = 1; length <= 40; ++length) {
    // Runs start at 50, 52, 55, 59 and so on, each leaving a one-pixel gap after the last. The
    // second row alternates between 6 and 7 with the run's parity, and the loop stops before a run
    // reaches x = 600.
    const int start = 50 + (length - 1) * (length + 2) / 2;
    if (start + length >= 600) break;
    for (int x = start; x < start + length; ++x) {
      SetPixel(screen, x, 5, 15);
      SetPixel(screen, x, 6 + length % 2, 15);
      SetPixel(screen, x, 11, 15);
      SetPixel(screen, x, 12, 15);
    }
  }
  // Noise with a fixed seed, and a patch in another colour (shown as white).
  std::mt19937 random(20240611);
  // A fixed seed makes the noise identical on every run.
  for (int y = 440; y < 470; ++y) {
    for (int x = 100; x < 500; ++x) {
      if (random() % 7 == 0) SetPixel(screen, x, y, 15);
    }
  }
  for (int y = 200; y < 206; ++y) {
    // Colour 4 on every second pixel, which still maps to 255 in the expected images.
    for (int x = 600; x < 630; x += 2) SetPixel(screen, x, y, 4);
  }
  return screen;
}

PlanarScreen FilledScreen(std::uint8_t colour) {
  PlanarScreen screen;
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    for (int x = 0; x < PlanarScreen::kWidth; ++x) SetPixel(screen, x, y, colour);
  }
  return screen;
}

GrayImage ExpectedImage(const PlanarScreen& screen, int width, int height) {
  GrayImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    for (int x = 0; x < PlanarScreen::kWidth; ++x) {
      if (screen.ColourAt(x, y) == 0) continue;
      // Several screen pixels can share one picture pixel, so a one-pixel line is never lost when
      // shrinking; at width 480, x = 639 maps to column 479.
      const int column = x * width / PlanarScreen::kWidth;
      const int row = y * height / PlanarScreen::kHeight;
      image.pixels[static_cast<std::size_t>(row * image.width + column)] = 255;
    }
  }
  return image;
}

GrayImage EnlargedImage(const PlanarScreen& screen, int factor) {
  GrayImage image;
  image.width = PlanarScreen::kWidth * factor;
  image.height = PlanarScreen::kHeight * factor;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Each screen pixel becomes a factor-by-factor block.
      if (screen.ColourAt(x / factor, y / factor) != 0) image.pixels[static_cast<std::size_t>(y * image.width + x)] = 255;
    }
  }
  return image;
}

}  // namespace display_test
