/*
 * Tests the planar drawing routines against hand-worked pixels: lines are captured through a
 * callback that records each point, while plotting, the data pen and text are checked by reading
 * back the raw bytes of the four colour planes. The plane checks assume 80 bytes a row, with the
 * leftmost pixel of each byte in its high bit. Text is written in cells 8 pixels (one byte) wide
 * and 16 lines tall, and each write records a label with its cell column and row. Each test builds
 * its own screens, so no state passes between tests.
 */
#include "plotlog/planar_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plotlog/font_8x16.h"
#include "plotlog/graph_layout.h"

namespace plotlog {
namespace {

using Point = std::pair<int, int>;

// Records the points in the order DrawLine plots them, so both the pixel set and the drawing order
// are compared; the colour argument is ignored here.
std::vector<Point> LinePixels(int x1, int y1, int x2, int y2) {
  std::vector<Point> plotted;
  DrawLine([&](std::int16_t x, std::int16_t y, std::uint8_t) { plotted.emplace_back(x, y); },
           static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
           static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), 15);
  return plotted;
}

// One line's ends and its expected pixels in plotting order; the name is only for failure
// messages.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<Point> pixels;
};

TEST(DrawLineTest, PlotsTheKnownPixelsInOrder) {
  // The shallow line climbs at x = 2, 6 and 9, one pixel per x step. The two-by-one pair shows
  // that the middle pixel's tie is settled differently by direction: (1,1) forward, (1,0)
  // backward.
  const std::vector<LineCase> cases = {
      {"single point", 5, 5, 5, 5, {{5, 5}}},
      {"shallow",
       0,
       0,
       10,
       3,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
      {"one step right", 0, 0, 1, 0, {{0, 0}, {1, 0}}},
      {"one step down", 0, 0, 0, 1, {{0, 0}, {0, 1}}},
      {"one diagonal step", 0, 0, 1, 1, {{0, 0}, {1, 1}}},
      {"two by one, forward", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"two by one, backward", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
      {"horizontal leftward", 5, 7, 1, 7, {{5, 7}, {4, 7}, {3, 7}, {2, 7}, {1, 7}}},
      {"vertical upward past zero", 3, 2, 3, -1, {{3, 2}, {3, 1}, {3, 0}, {3, -1}}},
      {"diagonal down-left", 0, 0, -3, 3, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
      {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"steep backward", 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
      // Differences are 16-bit: from the largest x to the smallest is one step to the right.
      {"across the 16-bit wrap", 32767, 0, -32768, 0, {{32767, 0}, {-32768, 0}}},
  };
  // Vector equality checks the order as well as the pixels.
  for (const LineCase& c : cases) {
    EXPECT_EQ(LinePixels(c.x1, c.y1, c.x2, c.y2), c.pixels) << c.name;
  }
}

// Every line: one pixel per major step, each a neighbour of the last, from start to end, none
// twice; and the minor coordinate only ever moves toward the end.
TEST(DrawLineTest, StepsOncePerMajorUnitBetweenTheEnds) {
  // Negative, zero and wider spans give every direction and slope, including zero-length lines:
  // 7^4 = 2401 lines.
  const int ends[] = {-7, -3, 0, 1, 2, 5, 13};
  for (int x1 : ends)
    for (int y1 : ends)
      for (int x2 : ends)
        for (int y2 : ends) {
          const std::vector<Point> pixels = LinePixels(x1, y1, x2, y2);
          // One pixel per step of the longer axis plus the start; for example, (-7,0) to (13,5)
          // gives max(20, 5) + 1 = 21.
          const auto expected_count =
              static_cast<std::size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
          ASSERT_EQ(pixels.size(), expected_count) << x1 << "," << y1 << " " << x2 << "," << y2;
          EXPECT_EQ(pixels.front(), Point(x1, y1));
          EXPECT_EQ(pixels.back(), Point(x2, y2));
          // A set of the same size proves that no pixel is plotted twice.
          EXPECT_EQ(std::set<Point>(pixels.begin(), pixels.end()).size(), pixels.size());
          for (std::size_t i = 1; i < pixels.size(); ++i) {
            const int step_x = pixels[i].first - pixels[i - 1].first;
            const int step_y = pixels[i].second - pixels[i - 1].second;
            EXPECT_TRUE(step_x == 0 || step_x == (x2 > x1 ? 1 : -1));
            EXPECT_TRUE(step_y == 0 || step_y == (y2 > y1 ? 1 : -1));
            // Neither coordinate standing still in a step would be a repeated pixel.
            EXPECT_NE(step_x == 0 && step_y == 0, true);
          }
        }
}

TEST(DrawLineTest, EveryPixelGetsTheLineColour) {
  std::vector<int> colours;
  DrawLine([&](std::int16_t, std::int16_t, std::uint8_t c) { colours.push_back(c); }, 0, 0, 4, 2,
           9);
  // The line from (0,0) to (4,2) has 5 pixels, each passed colour 9.
  EXPECT_EQ(colours, std::vector<int>(5, 9));
}

TEST(PlotPixelTest, SetsThePixelsBitInEachColourPlane) {
  struct Case {
    int x, y;
    std::uint8_t colour;
    int offset;
    std::uint8_t mask;
  };
  // Offset is y * 80 + x / 8 and mask is 0x80 >> (x % 8); for example, (300,479) gives 479 * 80 +
  // 37 and 0x80 >> 4 = 0x08.
  const Case cases[] = {
      {0, 0, 15, 0, 0x80},
      {639, 0, 15, 79, 0x01},
      {639, 17, 15, 17 * 80 + 79, 0x01},
      {9, 2, 15, 2 * 80 + 1, 0x40},
      {300, 479, 15, 479 * 80 + 37, 0x08},
      {5, 1, 0x05, 80, 0x04},  // planes 0 and 2 only
      {5, 1, 0xFA, 80, 0x04},  // only the low four bits count: planes 1 and 3
  };
  for (const Case& c : cases) {
    PlanarScreen screen;
    PlotPixel(screen, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), c.colour);
    for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
      // Colour bit p decides whether plane p gets the mask at all.
      const bool in_plane = (c.colour >> p) & 1;
      // Every byte of every plane is checked, so a stray write anywhere fails.
      for (int offset = 0; offset < PlanarScreen::kPlaneBytes; ++offset) {
        const std::uint8_t expected = in_plane && offset == c.offset ? c.mask : 0;
        ASSERT_EQ(screen.plane(p)[offset], expected)
            << "pixel " << c.x << "," << c.y << " plane " << p << " offset " << offset;
      }
    }
  }
}

TEST(PlotPixelTest, NeverClearsAndIgnoresPointsOffTheScreen) {
  PlanarScreen screen;
  // Pixels 8 and 9 share byte 1; plotting ORs bits in, so neither disturbs the other.
  PlotPixel(screen, 8, 0, 15);
  PlotPixel(screen, 9, 0, 1);
  PlotPixel(screen, 8, 0, 0);  // colour 0 sets nothing, clears nothing
  EXPECT_EQ(screen.ColourAt(8, 0), 15);
  EXPECT_EQ(screen.ColourAt(9, 0), 1);

  PlanarScreen untouched;
  // Points one past each edge, plus 16-bit extremes; nothing may reach the all-zero planes.
  const std::pair<int, int> outside[] = {{-1, 0},         {640, 0},   {0, -1},   {0, 480},
                                         {-32768, 32767}, {700, 100}, {100, -53}};
  for (auto [x, y] : outside) {
    PlotPixel(untouched, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);
  }
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
    EXPECT_EQ(untouched.plane(p), PlanarScreen::Plane{}) << "plane " << p;
  }
}

// The data pen's upright stroke is set a column at a time; it must light exactly the pixels of
// the three lines the pen is made of, whichever end comes first and where the screen cuts it.
TEST(DrawDataStrokeTest, AnUprightStrokeLightsThePensThreeLines) {
  struct Case {
    const char* name;
    int x, y1, y2;
  };
  // The byte-boundary case puts the pen's x - 1 copy in the previous byte; the top cases check
  // rows cut off above 0.
  const std::vector<Case> cases = {
      {"downward", 300, 100, 250},     {"upward", 301, 250, 100},     {"one row", 47, 90, 90},
      {"at the top edge", 88, 0, 5},   {"at the bottom", 90, 470, 479}, {"left edge", 0, 10, 20},
      {"byte boundary", 8, 30, 31},    {"off the top", 120, -4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stroke = std::make_unique<PlanarScreen>();
    DrawDataStroke(*stroke, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y1),
                   static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y2));
    auto lines = std::make_unique<PlanarScreen>();
    // The reference stroke is column x, column x - 1, and column x again one row lower, all in the
    // graph colour; comparing whole planes ignores drawing order.
    DrawLine(*lines, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x),
             static_cast<std::int16_t>(c.y2), kGraphColour);
    DrawLine(*lines, static_cast<std::int16_t>(c.x - 1), static_cast<std::int16_t>(c.y1),
             static_cast<std::int16_t>(c.x - 1), static_cast<std::int16_t>(c.y2), kGraphColour);
    DrawLine(*lines, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y1 + 1),
             static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y2 + 1), kGraphColour);
    for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) {
      EXPECT_TRUE(stroke->plane(p) == lines->plane(p)) << "plane " << p;
    }
  }
}

TEST(LabelTextTest, KeepsAtMostSevenCharacters) {
  LabelText text;
  EXPECT_EQ(text.view(), "");
  text.Set("21");
  EXPECT_EQ(text.view(), "21");
  // Only the first seven characters survive: "-2147483648" keeps "-214748".
  text.Set("-2147483648");
  EXPECT_EQ(text.view(), "-214748");
  EXPECT_EQ(text.length(), 7);
  text.Set("");
  EXPECT_EQ(text.length(), 0);
}

// The cell's pixels as rows of 8 bits, read back from plane 0..3 (all must agree for colour 15).
std::vector<std::uint8_t> CellBits(const PlanarScreen& screen, int column, int row) {
  std::vector<std::uint8_t> bits;
  for (int line = 0; line < 16; ++line) {
    // The cell's line sits at pixel row row * 16 + line, and its one byte at the cell's column.
    const int offset = (row * 16 + line) * 80 + column;
    // Colour 15 sets all four planes, so planes 1 to 3 must match plane 0.
    for (int p = 1; p < 4; ++p) EXPECT_EQ(screen.plane(p)[offset], screen.plane(0)[offset]);
    bits.push_back(screen.plane(0)[offset]);
  }
  return bits;
}

std::vector<std::uint8_t> GlyphBits(char c) {
  // Dereferenced without a check; callers pass only printable characters, which have glyphs.
  const FontGlyph& glyph = *GlyphOf(c);
  return {glyph.begin(), glyph.end()};
}

TEST(WriteTextCellTest, DrawsGlyphsIntoConsecutiveCellsAndRecordsTheLabel) {
  PlanarScreen screen;
  GraphLabels labels;
  LabelText text;
  text.Set("-40");
  // Three characters from cell column 4 take cells 4 to 6; cell 7 must stay empty.
  WriteTextCell(screen, labels, text, 4, 27, text.length());

  EXPECT_EQ(CellBits(screen, 4, 27), GlyphBits('-'));
  EXPECT_EQ(CellBits(screen, 5, 27), GlyphBits('4'));
  EXPECT_EQ(CellBits(screen, 6, 27), GlyphBits('0'));
  EXPECT_EQ(CellBits(screen, 7, 27), std::vector<std::uint8_t>(16, 0));
  ASSERT_EQ(labels.count, 1u);
  EXPECT_EQ(labels.items[0].view(), "-40");
  EXPECT_EQ(labels.items[0].row, 27);
  EXPECT_EQ(labels.items[0].column, 4);
}

TEST(WriteTextCellTest, WritesOnlyTheFirstLengthCharacters) {
  PlanarScreen screen;
  GraphLabels labels;
  LabelText text;
  text.Set("seconds");
  // A length of 3 limits both the drawn cells and the recorded label to "sec".
  WriteTextCell(screen, labels, text, 35, 28, 3);
  EXPECT_EQ(CellBits(screen, 37, 28), GlyphBits('c'));
  EXPECT_EQ(CellBits(screen, 38, 28), std::vector<std::uint8_t>(16, 0));
  ASSERT_EQ(labels.count, 1u);
  EXPECT_EQ(labels.items[0].view(), "sec");
}

TEST(WriteTextCellTest, LeavesPixelsUnderBlankGlyphPixelsLit) {
  PlanarScreen screen;
  GraphLabels labels;
  // Cell column 4, row 27 covers x 32 to 39 and y 432 to 447, so the tick crosses the cell's last
  // pixel column.
  DrawLine(screen, 39, 423, 39, 440, 15);  // a time tick running down through its label's cell
  LabelText text;
  text.Set("0");
  WriteTextCell(screen, labels, text, 4, 27, 1);
  // The glyph is ORed into the planes: its blank pixels leave the tick lit.
  for (int y = 432; y <= 440; ++y) EXPECT_EQ(screen.ColourAt(39, y), 15) << y;
}

TEST(WriteTextCellTest, CutsOffWhatFallsBeyondTheScreen) {
  PlanarScreen screen;
  GraphLabels labels;
  LabelText text;
  text.Set("33600");
  // From column 77 only columns 77 to 79 fit, so three characters are drawn and recorded.
  WriteTextCell(screen, labels, text, 77, 27, text.length());
  EXPECT_EQ(CellBits(screen, 79, 27), GlyphBits('6'));
  ASSERT_EQ(labels.count, 1u);
  EXPECT_EQ(labels.items[0].view(), "336");

  PlanarScreen below;
  // Row 30 starts at y = 480 and column 200 is past column 79: neither draws, and neither adds a
  // label.
  WriteTextCell(below, labels, text, 0, 30, text.length());
  WriteTextCell(below, labels, text, 200, 3, text.length());
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p)
    EXPECT_EQ(below.plane(p), PlanarScreen::Plane{});
  EXPECT_EQ(labels.count, 1u);
}

TEST(FontTest, HoldsEveryPrintableAsciiGlyphAndNothingElse) {
  // Only 0x20 to 0x7E have glyphs; control, delete and high bytes give null.
  EXPECT_EQ(GlyphOf('\x1f'), nullptr);
  EXPECT_EQ(GlyphOf('\x7f'), nullptr);
  EXPECT_EQ(GlyphOf(static_cast<char>(0xE9)), nullptr);
  EXPECT_EQ(GlyphBits(' '), std::vector<std::uint8_t>(16, 0));
  for (char c = '!'; c <= '~'; ++c) {
    EXPECT_NE(GlyphBits(c), std::vector<std::uint8_t>(16, 0)) << "glyph of " << c;
  }
  EXPECT_NE(GlyphBits('0'), GlyphBits('8'));
}

}  // namespace
}  // namespace plotlog
