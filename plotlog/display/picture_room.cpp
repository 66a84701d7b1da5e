#include "plotlog/display/picture_room.h"

namespace plotlog {

namespace {

// A size in pixels that may hold a border around the cells (xterm counts its inner border in
// the size its terminal driver reports): only the whole cells are room for the picture.
PixelRoom WholeCells(int width, int height, const platform::ConsoleSize& size, int& cell_height) {
  PixelRoom room{width, height};
  if (size.columns > 0 && size.rows > 0) {
    cell_height = height / size.rows;
    room.width = width / size.columns * size.columns;
    room.height = cell_height * size.rows;
  }
  return room;
}

}  // namespace

PixelRoom PictureRoom(const TerminalAnswers& answers, const platform::ConsoleSize& size) {
  PixelRoom room;
  int cell_height = 0;
  if (answers.cell_width > 0 && answers.cell_height > 0 && size.columns > 0 && size.rows > 0) {
    room.width = answers.cell_width * size.columns;
    room.height = answers.cell_height * size.rows;
    cell_height = answers.cell_height;
  } else if (size.pixel_width > 0 && size.pixel_height > 0) {
    room = WholeCells(size.pixel_width, size.pixel_height, size, cell_height);
  } else if (answers.text_area_width > 0 && answers.text_area_height > 0) {
    room = WholeCells(answers.text_area_width, answers.text_area_height, size, cell_height);
  }
  if (room.height > cell_height) room.height -= cell_height;
  return room;
}

}  // namespace plotlog
