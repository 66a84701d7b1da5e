// The drawing operations the graph is built from: one pixel, a straight line, a short text at a
// text cell. They work on the in-memory planar screen; nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"

namespace plotlog {

// Everything on the graph is drawn in this colour (all four planes) on black.
inline constexpr std::uint8_t kGraphColour = 15;

// Text grid over the 640 x 480 screen: 80 columns by 30 rows of 8 x 16 cells.
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;

// Sets the pixel in every plane whose bit is set in the colour; never clears a bit. Points off
// the 640 x 480 screen are ignored, so nothing is ever written outside the framebuffer.
void PlotPixel(PlanarScreen& screen, std::int16_t x, std::int16_t y, std::uint8_t colour);

namespace detail {
// Coordinates and the line's error term are 16-bit; every step wraps as 16-bit arithmetic does.
constexpr std::int16_t Wrap16(int value) { return static_cast<std::int16_t>(value); }
}  // namespace detail

// The straight line from (x1, y1) to (x2, y2), both ends included, one pixel per step of the
// major direction. The pixels depend on the direction of drawing: the error term starts at half
// the difference, truncated toward zero, and the minor coordinate is tested before the error
// term grows. `plot(x, y, colour)` receives each pixel in order; a test can record them.
template <typename PixelSink>
void DrawLine(PixelSink&& plot, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour) {
  using detail::Wrap16;
  std::int16_t dx = Wrap16(x2 - x1);
  std::int16_t dy = Wrap16(y2 - y1);
  const std::int16_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const std::int16_t sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  if (dx < 0) dx = Wrap16(-dx);
  if (dy < 0) dy = Wrap16(-dy);
  std::int16_t x = x1;
  std::int16_t y = y1;
  if (dx > dy) {
    std::int16_t e = Wrap16(Wrap16(dy - dx) / 2);
    while (x != x2) {
      plot(x, y, colour);
      if (e >= 0) {
        e = Wrap16(e - dx);
        y = Wrap16(y + sy);
      }
      e = Wrap16(e + dy);
      x = Wrap16(x + sx);
    }
  } else {
    std::int16_t e = Wrap16(Wrap16(dx - dy) / 2);
    while (y != y2) {
      plot(x, y, colour);
      if (e >= 0) {
        e = Wrap16(e - dy);
        x = Wrap16(x + sx);
      }
      e = Wrap16(e + dx);
      y = Wrap16(y + sy);
    }
  }
  plot(x, y, colour);
}

// The same line onto the screen, each pixel through PlotPixel.
void DrawLine(PlanarScreen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2, std::uint8_t colour);

// The pixels of column x from row `top` to row `bottom` (top <= bottom), both included: the
// same pixels as the vertical line DrawLine draws between them, set a plane at a time. A long
// graph's strokes are nearly all vertical, and pixel by pixel they were its slowest part.
void DrawColumnRun(PlanarScreen& screen, std::int16_t x, std::int16_t top, std::int16_t bottom, std::uint8_t colour);

// The one buffer texts are written from: 0 to 7 characters. A longer text keeps its first 7.
class LabelText {
 public:
  static constexpr std::size_t kCapacity = 7;

  void Set(std::string_view text) {
    length_ = text.size() < kCapacity ? text.size() : kCapacity;
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
  }
  std::string_view view() const { return {chars_.data(), length_}; }
  std::int16_t length() const { return static_cast<std::int16_t>(length_); }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t length_ = 0;
};

// Draws the first `length` characters of the label text into the cells (row, column),
// (row, column + 1), ... in colour 15, and records them in `labels` for displays that put texts
// as text. A glyph only sets pixels: what lies under its blank pixels (a tick through a label,
// the frame) stays visible. Cells beyond the screen are cut off row by row, and the recorded
// label holds only the characters that landed on the screen.
void WriteTextCell(PlanarScreen& screen, GraphLabels& labels, const LabelText& label_text,
                   std::uint8_t column, std::uint8_t row, std::int16_t length);

}  // namespace plotlog
