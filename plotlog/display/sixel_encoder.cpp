#include "plotlog/display/sixel_encoder.h"

#include <algorithm>
#include <vector>

namespace plotlog {

namespace {

constexpr int kBandHeight = 6;
constexpr char kEmptySixel = '?';  // a column with no pixel set: the sixel value 0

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

void ShrinkScreen(const PlanarScreen& screen, SixelSize size, std::vector<std::uint8_t>& lit) {
  size.width = std::clamp(size.width, 1, PlanarScreen::kWidth);
  size.height = std::clamp(size.height, 1, PlanarScreen::kHeight);
  lit.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    const int row = y * size.height / PlanarScreen::kHeight;
    std::uint8_t* out = &lit[static_cast<std::size_t>(row) * static_cast<std::size_t>(size.width)];
    for (int byte = 0; byte < PlanarScreen::kBytesPerRow; ++byte) {
      const int offset = y * PlanarScreen::kBytesPerRow + byte;
      unsigned bits = 0;
      for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) bits |= screen.plane(p)[offset];
      if (bits == 0) continue;  // the graph is mostly black
      for (int bit = 0; bit < 8; ++bit) {
        if ((bits & (0x80u >> bit)) != 0) out[(byte * 8 + bit) * size.width / PlanarScreen::kWidth] = 1;
      }
    }
  }
}

SixelSize SixelSizeFor(int room_width, int room_height) {
  SixelSize size;
  if (room_width <= 0 || room_height <= 0) return size;
  // The widest picture whose height, at the screen's shape, still fits.
  const long long by_height = static_cast<long long>(room_height) * PlanarScreen::kWidth / PlanarScreen::kHeight;
  size.width = static_cast<int>(std::min<long long>({PlanarScreen::kWidth, room_width, by_height}));
  size.width = std::max(size.width, 1);
  size.height = std::max(size.width * PlanarScreen::kHeight / PlanarScreen::kWidth, 1);
  return size;
}

std::string ShrunkPictureHint(SixelSize size, int columns) {
  const std::size_t room = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
  // The longest wording that fits: a narrow terminal is the reason for the hint in the first place.
  std::string hint = "Graph shrunk to " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " to fit: a larger terminal or --display window shows it whole.";
  if (hint.size() > room) hint = "Shrunk to fit: a larger terminal or --display window shows it whole";
  if (hint.size() > room) hint = "Shrunk: larger terminal or --display window shows it whole";
  if (hint.size() > room) hint.resize(room);
  return hint;
}

void AppendSixelImage(const PlanarScreen& screen, SixelSize size, std::string& out) {
  size.width = std::clamp(size.width, 1, PlanarScreen::kWidth);
  size.height = std::clamp(size.height, 1, PlanarScreen::kHeight);
  const int width = size.width;
  const int height = size.height;

  // The introducer's aspect parameter is left at its default: the raster attributes that follow
  // set square pixels (1:1) and the size. Then the two colour registers, in RGB percentages.
  out += "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  out += "#0;2;0;0;0#1;2;100;100;100";

  std::vector<std::uint8_t> lit;
  ShrinkScreen(screen, size, lit);
  std::vector<std::uint8_t> masks(static_cast<std::size_t>(width));
  for (int band_top = 0; band_top < height; band_top += kBandHeight) {
    const int rows = std::min(kBandHeight, height - band_top);
    const std::uint8_t* band = &lit[static_cast<std::size_t>(band_top) * static_cast<std::size_t>(width)];
    bool painted = false;
    for (std::uint8_t colour = 0; colour < 2; ++colour) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t mask = 0;
        for (int row = 0; row < rows; ++row) {
          if (band[static_cast<std::size_t>(row * width + x)] == colour) mask = static_cast<std::uint8_t>(mask | (1u << row));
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
