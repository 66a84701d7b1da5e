#include "plotlog/braille_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotlog/planar_drawing.h"

namespace plotlog {
namespace {

// What a terminal shows after the bytes: one code point per cell (0 for an untouched cell).
struct CellGrid {
  std::vector<std::vector<char32_t>> cells;

  CellGrid(const std::string& bytes, int columns, int rows)
      : cells(static_cast<std::size_t>(rows),
              std::vector<char32_t>(static_cast<std::size_t>(columns), 0)) {
    int row = 0;
    int column = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        const std::size_t end = bytes.find_first_of("HJ", i);
        const std::string args = bytes.substr(i + 2, end - i - 2);
        if (bytes[end] == 'H') {
          const std::size_t semicolon = args.find(';');
          row = args.empty() ? 0 : std::stoi(args.substr(0, semicolon)) - 1;
          column = semicolon == std::string::npos ? 0 : std::stoi(args.substr(semicolon + 1)) - 1;
        }
        i = end + 1;
        continue;
      }
      char32_t code = byte;
      if (byte >= 0xE0) {
        code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 6) |
               (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu);
        i += 3;
      } else {
        ++i;
      }
      EXPECT_TRUE(row >= 0 && row < rows && column >= 0 && column < columns)
          << "cell " << row << "," << column << " is off the terminal";
      if (row >= 0 && row < rows && column >= 0 && column < columns) cells[row][column] = code;
      ++column;
    }
  }

  // The braille dots of a cell, or -1 when it holds no braille symbol.
  int Dots(int row, int column) const {
    const char32_t code = cells[row][column];
    return code >= 0x2800 && code <= 0x28FF ? static_cast<int>(code - 0x2800) : -1;
  }
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(cells[row][column + i]);
    return text;
  }
};

TEST(BrailleAreaTest, FillsTheTerminalUnlessTheStretchIsTooGreat) {
  struct Case {
    platform::ConsoleSize terminal;
    BrailleArea area;
  };
  const Case cases[] = {
      {{80, 24, 0, 0}, {0, 0, 80, 24}},
      {{80, 25, 0, 0}, {0, 0, 80, 25}},
      {{200, 50, 0, 0}, {10, 0, 180, 50}},        // too wide: narrowed, centred
      {{40, 60, 0, 0}, {0, 20, 40, 20}},          // too tall: lowered, centred
      {{100, 50, 1000, 1000}, {0, 0, 100, 50}},   // cells 10 x 20 pixels, as usually assumed
      {{100, 50, 1000, 2000}, {0, 12, 100, 25}},  // cells 10 x 40 pixels: tall cells, fewer rows
      {{0, 24, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const BrailleArea area = FitBrailleArea(c.terminal);
    EXPECT_EQ(area.left, c.area.left) << c.terminal.columns << "x" << c.terminal.rows;
    EXPECT_EQ(area.top, c.area.top) << c.terminal.columns << "x" << c.terminal.rows;
    EXPECT_EQ(area.columns, c.area.columns) << c.terminal.columns << "x" << c.terminal.rows;
    EXPECT_EQ(area.rows, c.area.rows) << c.terminal.columns << "x" << c.terminal.rows;
  }
}

TEST(RenderBrailleTest, OnePixelLinesSurviveShrinking) {
  PlanarScreen screen;
  DrawLine(screen, 0, 241, 639, 241,
           15);  // dot row 24 of 48 (10 pixels a dot): top dots of cell row 6
  DrawLine(screen, 333, 0, 333, 479,
           15);  // dot column 41 of 80 (8 pixels a dot): right dots of column 20
  GraphLabels labels;
  std::string bytes;
  const platform::ConsoleSize terminal{40, 12, 0, 0};
  RenderBraille(screen, labels, terminal, bytes);
  const CellGrid grid(bytes, 40, 12);

  for (int column = 0; column < 40; ++column) {
    const int expected = column == 20 ? (0x01 | 0x08 | 0x10 | 0x20 | 0x80) : (0x01 | 0x08);
    EXPECT_EQ(grid.Dots(6, column), expected) << "column " << column;
  }
  for (int row = 0; row < 12; ++row) {
    if (row == 6) continue;
    EXPECT_EQ(grid.Dots(row, 20), 0x08 | 0x10 | 0x20 | 0x80) << "row " << row;
    EXPECT_EQ(grid.Dots(row, 19), -1) << "row " << row;
  }
}

TEST(RenderBrailleTest, EachLitPixelLightsExactlyItsOwnDot) {
  PlanarScreen screen;
  PlotPixel(screen, 0, 0, 15);      // first dot of the first cell
  PlotPixel(screen, 639, 479, 15);  // last dot of the last cell
  PlotPixel(screen, 5, 17, 1);      // any colour counts
  GraphLabels labels;
  std::string bytes;
  RenderBraille(screen, labels, {80, 24, 0, 0}, bytes);
  const CellGrid grid(bytes, 80, 24);
  EXPECT_EQ(grid.Dots(0, 0), 0x01 | 0x80);  // (0,0); (5,17) is dot column 1, dot row 3
  EXPECT_EQ(grid.Dots(23, 79), 0x80);
  int lit_cells = 0;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) lit_cells += grid.Dots(row, column) > 0;
  }
  EXPECT_EQ(lit_cells, 2);
}

TEST(RenderBrailleTest, LabelsStandAsTextInTheirScaledCells) {
  PlanarScreen screen;
  DrawLine(screen, 39, 423, 639, 423, 15);  // the time axis
  GraphLabels labels;
  labels.Add("0", 27, 4);
  labels.Add("seconds", 28, 35);
  labels.Add("21", 24, 0);
  labels.Add("1\x1b[", 5, 10);  // never passes control bytes to the terminal
  labels.Add("12345", 27, 78);  // runs past the right edge: cut there
  std::string bytes;
  RenderBraille(screen, labels, {80, 24, 0, 0}, bytes);
  const CellGrid grid(bytes, 80, 24);

  // 480 pixel rows over 24 terminal rows: the axis (423) is in row 21, the time labels (pixel
  // rows 432..447) under it in row 22, the unit label in row 23.
  EXPECT_GT(grid.Dots(21, 30), 0);
  EXPECT_EQ(grid.Text(22, 4, 1), "0");
  EXPECT_EQ(grid.Text(23, 35, 7), "seconds");
  EXPECT_EQ(grid.Text(19, 0, 2), "21");
  EXPECT_EQ(grid.Text(4, 10, 3), "1?[");
  EXPECT_EQ(grid.Text(22, 78, 2), "12");
  EXPECT_EQ(bytes.find("\x1b["), 0u);
  for (std::size_t at = 0; (at = bytes.find('\x1b', at)) != std::string::npos; ++at) {
    const std::size_t end = bytes.find_first_of("HJ", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(bytes.substr(at + 2, end - at - 2).find_first_not_of("0123456789;"),
              std::string::npos);
  }
}

TEST(RenderBrailleTest, GlyphPixelsGiveWayToTheTextTheyStandFor) {
  PlanarScreen screen;
  GraphLabels labels;
  LabelText text;
  text.Set("888");
  WriteTextCell(screen, labels, text, 40, 10, text.length());
  DrawLine(screen, 0, 300, 639, 300, 15);  // a line elsewhere still shows
  std::string bytes;
  RenderBraille(screen, labels, {80, 24, 0, 0}, bytes);
  const CellGrid grid(bytes, 80, 24);
  int lit_rows = 0;
  for (int row = 0; row < 24; ++row) {
    bool lit = false;
    for (int column = 0; column < 80; ++column) lit = lit || grid.Dots(row, column) > 0;
    lit_rows += lit;
  }
  EXPECT_EQ(lit_rows, 1);                 // the line's row only
  EXPECT_EQ(grid.Text(8, 40, 3), "888");  // cell row 10's bottom pixel row 175 of 480
}

}  // namespace
}  // namespace plotlog
