#include "plotlog/png_writer.h"

#include <array>
#include <bit>
#include <cstring>

namespace plotlog {

const PaletteColour kScreenPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

constexpr int kPackedRowBytes = PlanarScreen::kWidth / 2;

// A plane's byte (eight pixels, the leftmost in bit 7) spread into the four bytes of packed
// 4-bit pixels, each pixel's nibble holding 0 or 1; kept in memory order.
constexpr std::array<std::uint32_t, 256> kSpreadPlaneByte = [] {
  std::array<std::uint32_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::array<std::uint8_t, 4> pairs{};
    for (unsigned pair = 0; pair < 4; ++pair) {
      const unsigned left = (byte >> (7 - 2 * pair)) & 1u;
      const unsigned right = (byte >> (6 - 2 * pair)) & 1u;
      pairs[pair] = static_cast<std::uint8_t>((left << 4) | right);
    }
    table[byte] = std::bit_cast<std::uint32_t>(pairs);
  }
  return table;
}();

}  // namespace

void PackScreenRow(const PlanarScreen& screen, int y, std::uint8_t* row) {
  const int start = y * PlanarScreen::kBytesPerRow;
  // Most of the graph is black: 64 pixels that are black in every plane are 32 zero bytes.
  constexpr int kStep = 8;
  static_assert(PlanarScreen::kBytesPerRow % kStep == 0);
  for (int block = start; block < start + PlanarScreen::kBytesPerRow; block += kStep) {
    std::uint64_t lit = 0;
    for (int plane = 0; plane < 4; ++plane) {
      std::uint64_t bits;
      std::memcpy(&bits, screen.plane(plane).data() + block, sizeof bits);
      lit |= bits;
    }
    if (lit == 0) {
      std::memset(row, 0, 4 * kStep);
      row += 4 * kStep;
      continue;
    }
    for (int offset = block; offset < block + kStep; ++offset, row += 4) {
      const std::uint8_t p0 = screen.plane(0)[offset];
      const std::uint8_t p1 = screen.plane(1)[offset];
      const std::uint8_t p2 = screen.plane(2)[offset];
      const std::uint8_t p3 = screen.plane(3)[offset];
      // Plane bit k of each pixel lands in bit k of its nibble; the lanes never overlap.
      const std::uint32_t nibbles = kSpreadPlaneByte[p0] | (kSpreadPlaneByte[p1] << 1) |
                                    (kSpreadPlaneByte[p2] << 2) | (kSpreadPlaneByte[p3] << 3);
      std::memcpy(row, &nibbles, sizeof nibbles);
    }
  }
}

void PackScreenNibbles(const PlanarScreen& screen, std::vector<std::uint8_t>& packed) {
  packed.resize(static_cast<std::size_t>(kPackedRowBytes) * PlanarScreen::kHeight);
  for (int y = 0; y < PlanarScreen::kHeight; ++y) {
    PackScreenRow(screen, y, packed.data() + static_cast<std::size_t>(y) * kPackedRowBytes);
  }
}

}  // namespace plotlog
