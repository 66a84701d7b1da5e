#include "plotlog/display/picture_room.h"

namespace plotlog {

PixelRoom PictureRoom(const TerminalAnswers& answers, const platform::ConsoleSize& size) {
  PixelRoom room;
  int cell_height = 0;
  if (answers.cell_width > 0 && answers.cell_height > 0 && size.columns > 0 && size.rows > 0) {
    room.width = answers.cell_width * size.columns;
    room.height = answers.cell_height * size.rows;
    cell_height = answers.cell_height;
  } else if (size.pixel_width > 0 && size.pixel_height > 0) {
    room.width = size.pixel_width;
    room.height = size.pixel_height;
    if (size.rows > 0) cell_height = size.pixel_height / size.rows;
  } else if (answers.text_area_width > 0 && answers.text_area_height > 0) {
    room.width = answers.text_area_width;
    room.height = answers.text_area_height;
    if (size.rows > 0) cell_height = answers.text_area_height / size.rows;
  }
  if (room.height > cell_height) room.height -= cell_height;
  return room;
}

}  // namespace plotlog
