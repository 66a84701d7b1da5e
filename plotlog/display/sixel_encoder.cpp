#include "plotlog/display/sixel_encoder.h"

#include <algorithm>
#include <vector>

namespace plotlog {

namespace {

constexpr int kBandHeight = 6;
constexpr char kEmptySixel = '?';  // a column with no pixel set: the sixel value 0

int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

// Whether the output pixel (x, y) of the shrunk picture is white.
bool LitBlock(const PlanarScreen& screen, int scale, int x, int y) {
  const int x_end = std::min((x + 1) * scale, PlanarScreen::kWidth);
  const int y_end = std::min((y + 1) * scale, PlanarScreen::kHeight);
  for (int sy = y * scale; sy < y_end; ++sy) {
    for (int sx = x * scale; sx < x_end; ++sx) {
      if (screen.ColourAt(sx, sy) != 0) return true;
    }
  }
  return false;
}

// Writes `count` repetitions of one sixel character, using the repeat introducer where it is
// shorter than the characters themselves.
void AppendRun(char sixel, int count, std::string& out) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's pass over one band, a mask of six rows per column, with the trailing empty
// columns left out (they paint nothing). Returns false, writing nothing, when the colour has no
// pixel in the band.
bool AppendColourPass(const std::vector<std::uint8_t>& masks, std::string& out) {
  std::size_t used = masks.size();
  while (used > 0 && masks[used - 1] == 0) --used;
  if (used == 0) return false;
  std::size_t start = 0;
  while (start < used) {
    std::size_t end = start + 1;
    while (end < used && masks[end] == masks[start]) ++end;
    AppendRun(static_cast<char>(kEmptySixel + masks[start]), static_cast<int>(end - start), out);
    start = end;
  }
  return true;
}

}  // namespace

int SixelScaleFor(int room_width, int room_height) {
  if (room_width <= 0 || room_height <= 0) return 1;
  int scale = 1;
  while (CeilDiv(PlanarScreen::kWidth, scale) > room_width ||
         CeilDiv(PlanarScreen::kHeight, scale) > room_height) {
    ++scale;
  }
  return scale;
}

void AppendSixelImage(const PlanarScreen& screen, int scale, std::string& out) {
  if (scale < 1) scale = 1;
  const int width = CeilDiv(PlanarScreen::kWidth, scale);
  const int height = CeilDiv(PlanarScreen::kHeight, scale);

  // The introducer's aspect parameter is left at its default: the raster attributes that follow
  // set square pixels (1:1) and the size. Then the two colour registers, in RGB percentages.
  out += "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  out += "#0;2;0;0;0#1;2;100;100;100";

  std::vector<std::uint8_t> lit(static_cast<std::size_t>(width) * kBandHeight);
  std::vector<std::uint8_t> masks(static_cast<std::size_t>(width));
  for (int band_top = 0; band_top < height; band_top += kBandHeight) {
    const int rows = std::min(kBandHeight, height - band_top);
    for (int row = 0; row < rows; ++row) {
      for (int x = 0; x < width; ++x) {
        lit[static_cast<std::size_t>(row * width + x)] = LitBlock(screen, scale, x, band_top + row) ? 1 : 0;
      }
    }
    bool painted = false;
    for (std::uint8_t colour = 0; colour < 2; ++colour) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t mask = 0;
        for (int row = 0; row < rows; ++row) {
          if (lit[static_cast<std::size_t>(row * width + x)] == colour) mask = static_cast<std::uint8_t>(mask | (1u << row));
        }
        masks[static_cast<std::size_t>(x)] = mask;
      }
      const std::size_t mark = out.size();
      out += painted ? "$#" : "#";
      out += static_cast<char>('0' + colour);
      if (AppendColourPass(masks, out)) {
        painted = true;
      } else {
        out.resize(mark);
      }
    }
    if (band_top + kBandHeight < height) out += '-';
  }
  out += "\x1b\\";
}

}  // namespace plotlog
