// The picture's zlib stream, inflated by zlib itself: every shape of rows gives back its bytes.
#include "plotlog/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace plotlog {
namespace {

std::vector<std::uint8_t> Inflated(const std::vector<std::uint8_t>& stream, std::size_t expected) {
  std::vector<std::uint8_t> bytes(expected + 1);  // one more: a stream holding too much shows
  uLongf length = static_cast<uLongf>(bytes.size());
  const int status = ::uncompress(bytes.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
  EXPECT_EQ(status, Z_OK) << "zlib could not inflate the stream";
  bytes.resize(status == Z_OK ? length : 0);
  return bytes;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes, int rows, int row_bytes) {
  std::vector<std::uint8_t> stream;
  DeflateRows(
      rows, row_bytes,
      [&](int index, std::uint8_t* row) {
        std::memcpy(row, bytes.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(row_bytes),
                    static_cast<std::size_t>(row_bytes));
      },
      stream);
  return stream;
}

enum class Fill { kZero, kNoise, kStripes, kRowsRepeatWithChanges, kRunsAcrossRows };

std::vector<std::uint8_t> Bytes(Fill fill, int rows, int row_bytes) {
  const auto size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(row_bytes);
  std::vector<std::uint8_t> bytes(size);
  std::minstd_rand noise(7);
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t column = i % static_cast<std::size_t>(row_bytes);
    switch (fill) {
      case Fill::kZero: break;
      case Fill::kNoise: bytes[i] = static_cast<std::uint8_t>(noise()); break;
      case Fill::kStripes: bytes[i] = static_cast<std::uint8_t>(column / 5 % 3 == 0 ? 0xFF : 0x21); break;
      case Fill::kRowsRepeatWithChanges:
        // The row above, with one byte changed at a place that moves from row to row.
        bytes[i] = i < static_cast<std::size_t>(row_bytes) ? static_cast<std::uint8_t>(noise())
                                                           : bytes[i - static_cast<std::size_t>(row_bytes)];
        if (column == (i / static_cast<std::size_t>(row_bytes) * 7) % static_cast<std::size_t>(row_bytes)) {
          bytes[i] ^= 0x5A;
        }
        break;
      case Fill::kRunsAcrossRows: bytes[i] = static_cast<std::uint8_t>((i / 700) % 2 == 0 ? 0 : 0x90); break;
    }
  }
  return bytes;
}

struct Case {
  const char* name;
  Fill fill;
  int rows;
  int row_bytes;
};

// Row lengths below the shortest match, about the longest match (258) and the graph's (321),
// and the longest distance deflate can reach back; fills that match the byte before, the row
// above, both and neither, with runs that go on from one row into the next.
const Case kCases[] = {
    {"no rows", Fill::kZero, 0, 321},
    {"one byte", Fill::kNoise, 1, 1},
    {"rows of one byte", Fill::kZero, 1000, 1},
    {"rows of two bytes", Fill::kStripes, 500, 2},
    {"black picture", Fill::kZero, 480, 321},
    {"noise", Fill::kNoise, 40, 321},
    {"stripes", Fill::kStripes, 30, 257},
    {"rows that repeat the one above", Fill::kRowsRepeatWithChanges, 60, 321},
    {"runs across rows", Fill::kRunsAcrossRows, 50, 100},
    {"runs across short rows", Fill::kRunsAcrossRows, 400, 7},
    {"rows longer than a match", Fill::kRowsRepeatWithChanges, 5, 1000},
    {"the farthest distance", Fill::kRowsRepeatWithChanges, 3, 32768},
};

TEST(RowDeflateTest, ZlibInflatesEveryShapeOfRowsToTheSameBytes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = Bytes(c.fill, c.rows, c.row_bytes);
    EXPECT_EQ(Inflated(Deflated(bytes, c.rows, c.row_bytes), bytes.size()), bytes);
  }
}

// What the coder is for: rows that repeat the byte before or the row above cost next to nothing.
TEST(RowDeflateTest, RepeatsPackSmall) {
  EXPECT_LT(Deflated(Bytes(Fill::kZero, 480, 321), 480, 321).size(), 1000u);
  EXPECT_LT(Deflated(Bytes(Fill::kRowsRepeatWithChanges, 60, 321), 60, 321).size(), 1200u);
}

TEST(RowDeflateTest, AppendsToWhatTheBufferHolds) {
  std::vector<std::uint8_t> stream = {1, 2, 3};
  const std::vector<std::uint8_t> bytes = Bytes(Fill::kStripes, 4, 10);
  DeflateRows(4, 10, [&](int index, std::uint8_t* row) { std::memcpy(row, bytes.data() + index * 10, 10); }, stream);
  EXPECT_EQ(stream.front(), 1);
  EXPECT_EQ(Inflated(std::vector<std::uint8_t>(stream.begin() + 3, stream.end()), bytes.size()), bytes);
}

}  // namespace
}  // namespace plotlog
