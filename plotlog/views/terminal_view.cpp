/*
 * Runs the shared life of a terminal-drawn view. Show keeps pointers to the screen and labels and
 * switches to the alternate screen, Draw renders into a reused buffer and writes it, and Close
 * drops pictures and restores the text screen. Null pointers mark a view not shown, making Draw
 * and Close do nothing.
 */
#include "plotlog/views/terminal_view.h"

#include "common/console_dialogue.h"
#include "common/platform/wait.h"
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
  console_.output.WriteInPlace(bytes_);
}

void TerminalView::WaitForKey() {
  // The lambda captures nothing; it reaches the view through the pointer passed beside it.
  const common::KeyWaits::RedrawProcedure redraw = [](void* view) { static_cast<TerminalView*>(view)->Draw(); };
  for (;;) {
    console_.keys.WaitForKey(redraw, this);
    if (GraphKeyWaiting(console_.keys, keys_)) return;
    // The filter's reads may have taken the wake-up of a signal that came meanwhile; its notice
    // is still there.
    if (console_.keys.ActOnSignals()) Draw();
  }
}

GraphView::Wake TerminalView::WaitForKeyOr(int descriptor, int timeout_ms) {
  // A key already waiting returns at once, before any blocking wait.
  if (GraphKeyWaiting(console_.keys, keys_)) return Wake::kKey;
  const platform::WaitResult woke = platform::WaitForInput(console_.keys.HasKeyboard(), descriptor, timeout_ms);
  if (woke.signal && console_.keys.ActOnSignals()) Draw();
  if (GraphKeyWaiting(console_.keys, keys_)) return Wake::kKey;
  return woke.timed_out ? Wake::kTimedOut : Wake::kDescriptor;
}

void TerminalView::Close() {
  if (screen_ == nullptr) return;
  screen_ = nullptr;
  labels_ = nullptr;
  bytes_.clear();
  // The buffer is reused for the drop sequence; a view with nothing to drop writes nothing.
  AppendDropPictures(bytes_);
  if (!bytes_.empty()) console_.output.WriteInPlace(bytes_);
  platform::ConsoleShowCursor(true);
  platform::ConsoleUseAlternateScreen(false);
}

}  // namespace plotlog
