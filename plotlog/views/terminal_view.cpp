#include "plotlog/views/terminal_view.h"

#include "common/console_dialogue.h"
#include "plotlog/views/graph_key.h"

namespace plotlog {

void TerminalView::Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view /*title*/) {
  screen_ = &screen;
  labels_ = &labels;
  platform::ConsoleUseAlternateScreen(true);
  platform::ConsoleShowCursor(false);
  Draw();
}

void TerminalView::Draw() {
  if (screen_ == nullptr) return;
  Render(*screen_, *labels_, platform::ConsoleGetSize(), bytes_);
  common::ConsoleDialogue::OfThisProgram().output.WriteInPlace(bytes_);
}

void TerminalView::WaitForKey() {
  const common::KeyWaits::RedrawProcedure redraw = [](void* view) { static_cast<TerminalView*>(view)->Draw(); };
  for (;;) {
    common::ConsoleDialogue::OfThisProgram().keys.WaitForKey(redraw, this);
    if (GraphKeyWaiting(keys_)) return;
    // The filter's reads may have taken the wake-up of a signal that came meanwhile; its notice
    // is still there.
    if (common::ConsoleDialogue::OfThisProgram().keys.ActOnSignals()) Draw();
  }
}

void TerminalView::Close() {
  if (screen_ == nullptr) return;
  screen_ = nullptr;
  labels_ = nullptr;
  bytes_.clear();
  AppendDropPictures(bytes_);
  if (!bytes_.empty()) common::ConsoleDialogue::OfThisProgram().output.WriteInPlace(bytes_);
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

}  // namespace plotlog
