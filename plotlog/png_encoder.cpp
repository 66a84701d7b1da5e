#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plotlog/png_writer.h"
#include "plotlog/row_deflate.h"

namespace plotlog {

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// A chunk is opened with a length to be filled in once its data is written, and closed with the
// length and the check of its type and data.
std::size_t OpenChunk(std::vector<std::uint8_t>& png, const char (&type)[5]) {
  const std::size_t start = png.size();
  AppendBigEndian(png, 0);
  png.insert(png.end(), type, type + 4);
  return start;
}

void CloseChunk(std::vector<std::uint8_t>& png, std::size_t start) {
  const std::size_t data_length = png.size() - start - 8;
  for (int i = 0; i < 4; ++i) png[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(data_length >> (24 - 8 * i));
  AppendBigEndian(png, Crc32(png.data() + start + 4, data_length + 4));
}

constexpr int kPackedRowBytes = PlanarScreen::kWidth / 2;
// The graph's picture takes some 5 KB; room for four times that is made at once.
constexpr std::size_t kUsualPngBytes = 20000;

}  // namespace

PngResult EncodeScreenPng(const PlanarScreen& screen, std::vector<std::uint8_t>& png) {
  png.clear();
  png.reserve(kUsualPngBytes);
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.insert(png.end(), std::begin(kSignature), std::end(kSignature));

  std::size_t chunk = OpenChunk(png, "IHDR");
  AppendBigEndian(png, PlanarScreen::kWidth);
  AppendBigEndian(png, PlanarScreen::kHeight);
  constexpr std::uint8_t kBitDepth = 4;
  constexpr std::uint8_t kIndexedColour = 3;
  // Then the only compression and filter methods there are, and no interlacing.
  png.insert(png.end(), {kBitDepth, kIndexedColour, 0, 0, 0});
  CloseChunk(png, chunk);

  chunk = OpenChunk(png, "PLTE");
  for (const PaletteColour& colour : kScreenPalette) png.insert(png.end(), {colour.red, colour.green, colour.blue});
  CloseChunk(png, chunk);

  // Each row starts with its filter, 0: the bytes as they are. Filters that take the difference
  // from the row above or the pixel before do nothing here that the matches do not.
  chunk = OpenChunk(png, "IDAT");
  DeflateRows(
      PlanarScreen::kHeight, 1 + kPackedRowBytes,
      [&screen](int y, std::uint8_t* row) {
        row[0] = 0;
        PackScreenRow(screen, y, row + 1);
      },
      png);
  CloseChunk(png, chunk);

  CloseChunk(png, OpenChunk(png, "IEND"));
  return {};
}

}  // namespace plotlog
