#include "plotlog/text_view.h"

#include "common/platform/terminal.h"
#include "plotlog/braille_picture.h"

namespace plotlog {

void TextView::Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view) {
  // The title has no place in a terminal's picture; the graph says what it shows.
  screen_ = &screen;
  labels_ = &labels;
  platform::ConsoleUseAlternateScreen(true);
  platform::ConsoleShowCursor(false);
  Draw();
}

void TextView::Draw() {
  const platform::ConsoleSize size = platform::ConsoleGetSize();
  const TerminalGeometry terminal{size.columns, size.rows, size.pixel_width, size.pixel_height};
  RenderBraille(*screen_, *labels_, terminal, bytes_);
  platform::ConsoleWrite(bytes_);
}

// A resized terminal needs the picture fitted again, and one back from a stop shows an empty
// alternate screen.
void TextView::WaitForKey() {
  WaitForGraphKey(
      keys_,
      [](void* view) {
        TextView& self = *static_cast<TextView*>(view);
        if (self.screen_ != nullptr) self.Draw();
      },
      this);
}

void TextView::Close() {
  if (screen_ == nullptr) return;
  screen_ = nullptr;
  labels_ = nullptr;
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

}  // namespace plotlog
