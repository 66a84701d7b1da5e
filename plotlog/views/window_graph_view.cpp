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
  window_ = NewGraphWindow();
  std::string reason;
  screen_ = &screen;
  if (window_->Open(driver_, screen, title, reason)) return;
  window_.reset();
  fallback_ = std::make_unique<TextView>(console_, keys_);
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
    console_.keys.ActOnSignals();  // a resize or a stop leaves the window as it is
    if (window_->HandleEvents() != GraphWindow::Event::kNone) return;
    if (terminal && GraphKeyWaiting(console_.keys, keys_)) return;
    const int descriptor = window_->EventDescriptor();
    platform::WaitForInput(terminal, descriptor, descriptor >= 0 ? -1 : kWindowLookMilliseconds);
  }
}

GraphView::Wake WindowGraphView::WaitForKeyOr(int descriptor, int timeout_ms) {
  if (fallback_) return fallback_->WaitForKeyOr(descriptor, timeout_ms);
  if (!window_) return Wake::kKey;
  const bool terminal = platform::ConsoleIsTerminal();
  console_.keys.ActOnSignals();
  if (window_->HandleEvents() != GraphWindow::Event::kNone) return Wake::kKey;
  if (terminal && GraphKeyWaiting(console_.keys, keys_)) return Wake::kKey;
  // `descriptor` wakes on the window's own events too (OwnDescriptor); a driver that offers
  // none is looked at as WaitForKey looks at it.
  const bool own = window_->EventDescriptor() >= 0;
  const int wait_ms = own ? timeout_ms : timeout_ms < 0 || timeout_ms > kWindowLookMilliseconds ? kWindowLookMilliseconds : timeout_ms;
  const platform::WaitResult woke = platform::WaitForInput(terminal, descriptor, wait_ms);
  if (woke.timed_out && wait_ms == timeout_ms) return Wake::kTimedOut;
  return Wake::kDescriptor;
}

int WindowGraphView::OwnDescriptor() const { return window_ ? window_->EventDescriptor() : -1; }

void WindowGraphView::Redraw() {
  if (fallback_) fallback_->Redraw();
  if (window_ && screen_ != nullptr) window_->ShowScreen(*screen_);
}

void WindowGraphView::Close() {
  if (fallback_) fallback_->Close();
  if (window_) window_->Close();
}

}  // namespace plotlog
