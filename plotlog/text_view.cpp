#include "plotlog/text_view.h"

#include "common/console_dialogue.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"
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

// The wait of ConsoleDialogue::WaitForKey, which would take the resize and resume notices
// unseen: a resized terminal needs the picture fitted again, and one back from a stop shows an
// empty alternate screen.
void TextView::WaitForKey() {
  while (!ConsoleDialogue::KeyWaiting()) {
    const platform::WaitResult woke = platform::WaitForInput(true, -1, -1);
    if (!woke.signal) continue;
    if (platform::TerminationSignal() != 0) ConsoleDialogue::ActOnSignals();
    if (platform::HandleStopAndResize() && screen_ != nullptr) Draw();
  }
}

void TextView::Close() {
  if (screen_ == nullptr) return;
  screen_ = nullptr;
  labels_ = nullptr;
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

}  // namespace plotlog
