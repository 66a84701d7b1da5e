#include "plotlog/braille_picture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "plotlog/font_8x16.h"

namespace plotlog {
namespace {

// The screen is 4:3; a picture stretched further than this in either direction is fitted.
constexpr double kScreenAspect = 4.0 / 3.0;
constexpr double kStretchAllowed = 1.35;
// Width over height of a character cell when the terminal does not tell its pixel size.
constexpr double kUsualCellAspect = 0.5;

// Bit of the braille symbol for the dot at (column 0..1, row 0..3) of its cell.
constexpr std::uint8_t kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

void AppendBraille(std::string& out, std::uint8_t dots) {
  // U+2800 + dots, in UTF-8.
  out += static_cast<char>(0xE2);
  out += static_cast<char>(0xA0 | (dots >> 6));
  out += static_cast<char>(0x80 | (dots & 0x3F));
}

void AppendCursorMove(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

// A position on a scale of `from` units carried over to a scale of `to` units, rounded down:
// pixel to dot or cell, and dot to its first pixel.
int Rescale(int position, int to, int from) {
  return static_cast<int>(static_cast<long long>(position) * to / from);
}

bool AnyBitLit(const std::uint8_t* row, int from, int to) {
  for (int x = from; x < to; ++x) {
    if (row[x >> 3] & (0x80u >> (x & 7))) return true;
  }
  return false;
}

// The pixels the labels' glyphs lit, one bit a pixel like a plane. The labels are put as text,
// so their pixels are left out of the dots instead of showing as blots beside them.
void MarkLabelPixels(const GraphLabels& labels, std::vector<std::uint8_t>& mask) {
  mask.assign(PlanarScreen::kPlaneBytes, 0);
  for (std::size_t n = 0; n < labels.count; ++n) {
    const GraphLabel& label = labels.items[n];
    if (label.row < 0 || label.row * kGlyphHeight >= PlanarScreen::kHeight) continue;
    int column = label.column;
    for (char c : label.view()) {
      if (column < 0 || column >= PlanarScreen::kBytesPerRow) break;
      if (const FontGlyph* glyph = GlyphOf(c)) {
        for (int line = 0; line < kGlyphHeight; ++line) {
          const int offset =
              (label.row * kGlyphHeight + line) * PlanarScreen::kBytesPerRow + column;
          mask[offset] = static_cast<std::uint8_t>(mask[offset] | (*glyph)[line]);
        }
      }
      ++column;
    }
  }
}

}  // namespace

BrailleArea FitBrailleArea(const platform::ConsoleSize& terminal) {
  BrailleArea area;
  if (terminal.columns <= 0 || terminal.rows <= 0) return area;
  double cell_aspect = kUsualCellAspect;
  if (terminal.pixel_width > 0 && terminal.pixel_height > 0) {
    cell_aspect = (static_cast<double>(terminal.pixel_width) / terminal.columns) /
                  (static_cast<double>(terminal.pixel_height) / terminal.rows);
  }
  area.columns = terminal.columns;
  area.rows = terminal.rows;
  const double aspect = terminal.columns * cell_aspect / terminal.rows;
  if (aspect > kScreenAspect * kStretchAllowed) {
    area.columns =
        static_cast<int>(terminal.rows * kScreenAspect * kStretchAllowed / cell_aspect + 0.5);
  } else if (aspect < kScreenAspect / kStretchAllowed) {
    area.rows =
        static_cast<int>(terminal.columns * cell_aspect / (kScreenAspect / kStretchAllowed) + 0.5);
  }
  if (area.columns < 1) area.columns = 1;
  if (area.rows < 1) area.rows = 1;
  area.left = (terminal.columns - area.columns) / 2;
  area.top = (terminal.rows - area.rows) / 2;
  return area;
}

void RenderBraille(const PlanarScreen& screen, const GraphLabels& labels,
                   const platform::ConsoleSize& terminal, std::string& out) {
  out.clear();
  out += "\x1b[H\x1b[2J";
  const BrailleArea area = FitBrailleArea(terminal);
  if (area.columns == 0 || area.rows == 0) return;

  constexpr int kWidth = PlanarScreen::kWidth;
  constexpr int kHeight = PlanarScreen::kHeight;
  const int dot_columns = area.columns * 2;
  const int dot_rows = area.rows * 4;
  // Pixel span of each dot, at least one pixel even when dots outnumber pixels.
  std::vector<int> x_edge(static_cast<std::size_t>(dot_columns) + 1);
  std::vector<int> y_edge(static_cast<std::size_t>(dot_rows) + 1);
  for (int i = 0; i <= dot_columns; ++i) x_edge[i] = Rescale(i, kWidth, dot_columns);
  for (int i = 0; i <= dot_rows; ++i) y_edge[i] = Rescale(i, kHeight, dot_rows);

  // Per terminal row: a braille symbol's dots, or a label character on top of it.
  std::vector<std::uint8_t> dots(static_cast<std::size_t>(terminal.columns));
  std::vector<char> text(static_cast<std::size_t>(terminal.columns));
  std::uint8_t lit[PlanarScreen::kBytesPerRow];
  std::vector<std::uint8_t> text_pixels;
  MarkLabelPixels(labels, text_pixels);

  out.reserve(out.size() + static_cast<std::size_t>(area.rows) * (terminal.columns * 3u + 12u));
  for (int cell_row = 0; cell_row < area.rows; ++cell_row) {
    std::fill(dots.begin(), dots.end(), std::uint8_t{0});
    std::fill(text.begin(), text.end(), '\0');
    for (int sub = 0; sub < 4; ++sub) {
      const int dot_row = cell_row * 4 + sub;
      const int y_from = y_edge[dot_row];
      const int y_to = std::max(y_edge[dot_row + 1], y_from + 1);
      std::fill(std::begin(lit), std::end(lit), std::uint8_t{0});
      for (int y = y_from; y < y_to && y < kHeight; ++y) {
        const int offset = y * PlanarScreen::kBytesPerRow;
        for (int b = 0; b < PlanarScreen::kBytesPerRow; ++b) {
          const unsigned any_plane = screen.plane(0)[offset + b] | screen.plane(1)[offset + b] |
                                     screen.plane(2)[offset + b] | screen.plane(3)[offset + b];
          lit[b] = static_cast<std::uint8_t>(lit[b] | (any_plane & ~text_pixels[offset + b]));
        }
      }
      for (int dot_column = 0; dot_column < dot_columns; ++dot_column) {
        const int x_from = x_edge[dot_column];
        const int x_to = std::min(std::max(x_edge[dot_column + 1], x_from + 1), kWidth);
        if (AnyBitLit(lit, x_from, x_to)) {
          const int column = area.left + dot_column / 2;
          dots[column] = static_cast<std::uint8_t>(dots[column] | kDotBit[dot_column & 1][sub]);
        }
      }
    }

    // A label goes to the cell under its left edge and, in height, under its bottom pixel row:
    // that keeps the time labels below the time axis and the unit label below them.
    for (std::size_t n = 0; n < labels.count; ++n) {
      const GraphLabel& label = labels.items[n];
      const int bottom = label.row * kGlyphHeight + kGlyphHeight - 1;
      if (bottom < 0 || bottom >= kHeight || label.column < 0) continue;
      if (Rescale(bottom, area.rows, kHeight) != cell_row) continue;
      int column = area.left + Rescale(label.column * kGlyphWidth, area.columns, kWidth);
      for (char c : label.view()) {
        if (column >= terminal.columns) break;
        const auto code = static_cast<unsigned char>(c);
        text[column++] = code >= 0x20 && code < 0x7F ? c : '?';
      }
    }

    int end = terminal.columns;
    while (end > 0 && dots[end - 1] == 0 && text[end - 1] == '\0') --end;
    if (end == 0) continue;
    AppendCursorMove(out, area.top + cell_row, 0);
    for (int column = 0; column < end; ++column) {
      if (text[column] != '\0') {
        out += text[column];
      } else if (dots[column] != 0) {
        AppendBraille(out, dots[column]);
      } else {
        out += ' ';
      }
    }
  }
}

}  // namespace plotlog
