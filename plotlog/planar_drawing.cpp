/*
 * Draws onto the in-memory planar screen in the graph's colour: single pixels, vertical runs,
 * lines through the 16-bit line template, and 8 x 16 glyphs in text cells. Each writer only ORs
 * bits into the planes the colour selects, so nothing drawn later erases earlier strokes or
 * glyphs. WriteTextCell also records the characters it drew in the labels.
 */
#include "plotlog/planar_drawing.h"

#include "plotlog/font_8x16.h"

namespace plotlog {

void PlotPixel(PlanarScreen& screen, std::int16_t x, std::int16_t y, std::uint8_t colour) {
  if (x < 0 || x >= PlanarScreen::kWidth || y < 0 || y >= PlanarScreen::kHeight) return;
  // For x = 100 on row 2: byte 2 x 80 + 12 = 172, and the mask is 0x80 >> 4 = 0x08.
  const int offset = y * PlanarScreen::kBytesPerRow + (x >> 3);
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
    if (colour & (1u << p)) screen.plane(p)[offset] |= mask;
  }
}

void DrawColumnRun(PlanarScreen& screen, std::int16_t x, std::int16_t top, std::int16_t bottom, std::uint8_t colour) {
  if (x < 0 || x >= PlanarScreen::kWidth) return;
  // Rows are clamped to 0 to 479; when top is greater than bottom the loop below sets nothing.
  const int first = top < 0 ? 0 : top;
  const int last = bottom >= PlanarScreen::kHeight ? PlanarScreen::kHeight - 1 : bottom;
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
    if ((colour & (1u << p)) == 0) continue;
    auto& plane = screen.plane(p);
    for (int y = first; y <= last; ++y) plane[static_cast<std::size_t>(y * PlanarScreen::kBytesPerRow + (x >> 3))] |= mask;
  }
}

void DrawLine(PlanarScreen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2, std::uint8_t colour) {
  DrawLine(
      [&screen](std::int16_t x, std::int16_t y, std::uint8_t c) { PlotPixel(screen, x, y, c); }, x1,
      y1, x2, y2, colour);
}

void WriteTextCell(PlanarScreen& screen, GraphLabels& labels, const LabelText& label_text,
                   std::uint8_t column, std::uint8_t row, std::int16_t length) {
  const std::string_view text = label_text.view();
  // Zero or negative length writes nothing. The count is cut to the text, then to the columns
  // left: a 7-character label at column 76 keeps 4.
  std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
  if (count > text.size()) count = text.size();
  if (row >= kTextRows || column >= kTextColumns) return;
  if (count > static_cast<std::size_t>(kTextColumns - column)) {
    count = static_cast<std::size_t>(kTextColumns - column);
  }
  if (count == 0) return;

  // Cells start on byte boundaries, so a glyph row is one byte of each plane.
  for (std::size_t i = 0; i < count; ++i) {
    const FontGlyph* glyph = GlyphOf(text[i]);
    // A character without a glyph leaves its cell blank but still stays in the recorded text.
    if (glyph == nullptr) continue;
    const int byte_column = column + static_cast<int>(i);
    for (int line = 0; line < kGlyphHeight; ++line) {
      const std::uint8_t bits = (*glyph)[line];
      if (bits == 0) continue;
      const int offset = (row * kGlyphHeight + line) * PlanarScreen::kBytesPerRow + byte_column;
      for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
        if (kGraphColour & (1u << p)) screen.plane(p)[offset] |= bits;
      }
    }
  }
  labels.Add(text.substr(0, count), row, column);
}

}  // namespace plotlog
