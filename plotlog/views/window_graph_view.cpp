#include "plotlog/views/window_graph_view.h"

#include "common/console_dialogue.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"
#include "plotlog/views/graph_key.h"
#include "plotlog/views/text_view.h"

namespace plotlog {

namespace {

// How often to look at a window whose driver offers nothing to wait on.
constexpr int kWindowLookMilliseconds = 50;

}  // namespace

void WindowGraphView::Show(const PlanarScreen& screen, const GraphLabels& labels, std::string_view title) {
  window_ = std::make_unique<SdlGraphWindow>();
  std::string reason;
  if (window_->Open(driver_, screen, title, reason)) return;
  window_.reset();
  fallback_ = std::make_unique<TextView>(keys_);
  fallback_->Show(screen, labels, title);
}

void WindowGraphView::WaitForKey() {
  if (fallback_) {
    fallback_->WaitForKey();
    return;
  }
  if (!window_) return;
  const bool terminal = platform::ConsoleIsTerminal();
  for (;;) {
    common::ConsoleDialogue::OfThisProgram().keys.ActOnSignals();  // a resize or a stop leaves the window as it is
    if (window_->HandleEvents() != SdlGraphWindow::Event::kNone) return;
    if (terminal && GraphKeyWaiting(keys_)) return;
    const int descriptor = window_->EventDescriptor();
    platform::WaitForInput(terminal, descriptor, descriptor >= 0 ? -1 : kWindowLookMilliseconds);
  }
}

void WindowGraphView::Close() {
  if (fallback_) fallback_->Close();
  if (window_) window_->Close();
}

}  // namespace plotlog
