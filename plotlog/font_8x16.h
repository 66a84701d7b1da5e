// The character set the graph's texts are drawn with: 8 x 16 cells, printable ASCII only.
// The table itself is generated (scripts/make_font_table) from a console font.
#pragma once

#include <array>
#include <cstdint>

namespace plotlog {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr unsigned char kFirstGlyph = 0x20;
inline constexpr unsigned char kLastGlyph = 0x7E;

// One byte a pixel row, top row first; bit 7 is the leftmost pixel.
using FontGlyph = std::array<std::uint8_t, kGlyphHeight>;
using FontGlyphTable = std::array<FontGlyph, kLastGlyph - kFirstGlyph + 1>;

extern const FontGlyphTable kFont8x16;

// The glyph of a character, or nullptr for one the set does not hold (it is drawn as nothing).
inline const FontGlyph* GlyphOf(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code < kFirstGlyph || code > kLastGlyph) return nullptr;
  return &kFont8x16[code - kFirstGlyph];
}

}  // namespace plotlog
