/*
 * Checks how the pixel room for a picture is chosen from the terminal's answers and the console
 * size: the freshest known size wins, and one text row is kept off the height.
 */
#include "plotlog/display/picture_room.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureRoomTest, FreshestSourceWinsAndTheLastRowIsKeptFree) {
  struct Case {
    const char* name;
    plotlog::TerminalAnswers answers;
    platform::ConsoleSize size;
    int width, height;
  };
  plotlog::TerminalAnswers cells;
  cells.cell_width = 8;
  cells.cell_height = 16;
  cells.text_area_width = 999;
  cells.text_area_height = 999;
  plotlog::TerminalAnswers area;
  area.text_area_width = 720;
  area.text_area_height = 520;
  // Traced: 40 rows of 16 give 640, less one row is 624; 600 less 600/25 is 576; 394 less a
  // 2-pixel border on each side is 390, less 390/30 is 377; 520 less 520/40 is 507.
  const Case cases[] = {
      {"cell size times the current grid", cells, {100, 40, 1, 1}, 800, 624},
      {"size from the terminal driver", area, {80, 25, 800, 600}, 800, 576},
      {"the driver's size with a border of 2 pixels", {}, {80, 30, 484, 394}, 480, 377},
      {"text area answered at start", area, {90, 40, 0, 0}, 720, 507},
      {"nothing known", {}, {80, 25, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plotlog::PixelRoom room = plotlog::PictureRoom(c.answers, c.size);
    EXPECT_EQ(room.width, c.width);
    EXPECT_EQ(room.height, c.height);
  }
}

}  // namespace
