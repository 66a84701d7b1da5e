/*
 * Draws the graph in the terminal's alternate screen: Show hides the cursor, keeps the screen and
 * draws; each Draw erases any kept images, clears, appends the subclass's picture and homes the
 * cursor; WaitForKey redraws through a callback, and Close erases and restores the terminal.
 */
#include "plotlog/display/terminal_graph_views.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/terminal.h"
#include "plotlog/display/kitty_transmitter.h"
#include "plotlog/display/picture_room.h"
#include "plotlog/display/sixel_encoder.h"
#include "plotlog/png_writer.h"

namespace plotlog {

void TerminalPictureView::Show(const PlanarScreen& screen, const GraphLabels& /*labels*/, std::string_view /*title*/) {
  platform::ConsoleUseAlternateScreen(true);
  platform::ConsoleShowCursor(false);
  shown_ = true;
  // Kept by pointer for later redraws, so the screen must outlive the shown view.
  screen_ = &screen;
  Draw();
}

void TerminalPictureView::Draw() {
  std::string out;
  AppendErase(out);
  out += "\x1b[H\x1b[2J";
  AppendPicture(*screen_, out);
  out += "\x1b[H";
  platform::ConsoleWrite(out);
}

void TerminalPictureView::WaitForKey() {
  WaitForGraphKey(
      keys_,
      [](void* view) {
        // The callback gets only the context pointer, so the view passes itself and casts back.
        auto& self = *static_cast<TerminalPictureView*>(view);
        if (self.shown_) self.Draw();
      },
      this);
}

void TerminalPictureView::Close() {
  // Close does nothing unless Show ran, so a second call leaves the terminal alone.
  if (!shown_) return;
  shown_ = false;
  std::string out;
  AppendErase(out);
  if (!out.empty()) platform::ConsoleWrite(out);
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

void SixelGraphView::AppendPicture(const PlanarScreen& screen, std::string& out) {
  const platform::ConsoleSize console = platform::ConsoleGetSize();
  const PixelRoom room = PictureRoom(answers_, console);
  const SixelSize size = SixelSizeFor(room.width, room.height);
  AppendSixelImage(screen, size, out);
  // The last row, which the picture leaves free, says why the picture is small and how to see it
  // whole.
  if (size.Shrunk()) {
    // Moves to column 1 of the last row, for example "\x1b[24;1H" on 24 rows.
    out += "\x1b[" + std::to_string(console.rows) + ";1H";
    out += ShrunkPictureHint(size, console.columns);
  }
}

void KittyGraphView::AppendPicture(const PlanarScreen& screen, std::string& out) {
  std::vector<std::uint8_t> png;
  // A failed encoding appends nothing, leaving the cleared screen.
  if (EncodeScreenPng(screen, png).ok()) AppendKittyImage(png, out);
}

void KittyGraphView::AppendErase(std::string& out) { out += kKittyDeleteImages; }

}  // namespace plotlog
