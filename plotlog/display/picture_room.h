// How much of the terminal a picture can cover, in pixels.
#pragma once

#include "common/platform/terminal.h"
#include "plotlog/display/terminal_answers.h"

namespace plotlog {

struct PixelRoom {
  int width = 0;  // 0 when the terminal does not say
  int height = 0;
};

// The text area in pixels, from the freshest source: the cell size times the current number of
// rows and columns, else the size the terminal driver reports, else the text area's size as
// answered at start; of a reported size only the whole cells count (a terminal may include
// its border). The last text row is left out: a terminal moves the cursor below a sixel
// image, and an image that reaches the bottom row would scroll its own top away.
PixelRoom PictureRoom(const TerminalAnswers& answers, const platform::ConsoleSize& size);

}  // namespace plotlog
