/*
 * Builds a terminal picture in one buffer. Render empties it, lets the subclass drop earlier
 * pictures, clears the screen, appends the picture and homes the cursor; the sixel and kitty views
 * differ only in those two hooks.
 */
#include "plotlog/views/terminal_picture_views.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plotlog/display/kitty_transmitter.h"
#include "plotlog/display/picture_room.h"
#include "plotlog/display/sixel_encoder.h"
#include "plotlog/png_writer.h"

namespace plotlog {

void TerminalPictureView::Render(const PlanarScreen& screen, const GraphLabels& /*labels*/,
                                 const platform::ConsoleSize& size, std::string& out) {
  out.clear();
  AppendDropPictures(out);
  // The cursor goes home before the clear, so the picture appended next starts at the top left
  // corner.
  out += "\x1b[H\x1b[2J";
  AppendPicture(screen, size, out);
  out += "\x1b[H";
}

void SixelGraphView::AppendPicture(const PlanarScreen& screen, const platform::ConsoleSize& size, std::string& out) {
  const PixelRoom room = PictureRoom(answers_, size);
  const SixelSize picture = SixelSizeFor(room.width, room.height);
  AppendSixelImage(screen, picture, out);
  // The last row, which the picture leaves free, says why the picture is small and how to see it
  // whole.
  if (picture.Shrunk()) {
    // Moves to the first column of the last row: on a terminal of 40 rows this appends ESC[40;1H
    // before the hint.
    out += "\x1b[" + std::to_string(size.rows) + ";1H";
    out += ShrunkPictureHint(picture, size.columns);
  }
}

void KittyGraphView::AppendPicture(const PlanarScreen& screen, const platform::ConsoleSize& /*size*/,
                                   std::string& out) {
  std::vector<std::uint8_t> png;
  // A screen that fails to encode leaves no picture, only the cleared screen.
  if (EncodeScreenPng(screen, png).ok()) AppendKittyImage(png, out);
}

void KittyGraphView::AppendDropPictures(std::string& out) { out += kKittyDeleteImages; }

}  // namespace plotlog
