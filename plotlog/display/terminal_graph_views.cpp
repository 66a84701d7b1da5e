#include "plotlog/display/terminal_graph_views.h"

#include <cstdint>
#include <vector>

#include "common/console_dialogue.h"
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
  ConsoleDialogue::WaitForKey(
      [](void* view) {
        auto& self = *static_cast<TerminalPictureView*>(view);
        if (self.shown_) self.Draw();
      },
      this);
}

void TerminalPictureView::Close() {
  if (!shown_) return;
  shown_ = false;
  std::string out;
  AppendErase(out);
  if (!out.empty()) platform::ConsoleWrite(out);
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

void SixelGraphView::AppendPicture(const PlanarScreen& screen, std::string& out) {
  const PixelRoom room = PictureRoom(answers_, platform::ConsoleGetSize());
  AppendSixelImage(screen, SixelScaleFor(room.width, room.height), out);
}

void KittyGraphView::AppendPicture(const PlanarScreen& screen, std::string& out) {
  std::vector<std::uint8_t> png;
  if (EncodeScreenPng(screen, png).ok()) AppendKittyImage(png, out);
}

void KittyGraphView::AppendErase(std::string& out) { out += kKittyDeleteImages; }

}  // namespace plotlog
