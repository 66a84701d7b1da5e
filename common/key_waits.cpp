/*
 * Waits for a key by blocking on the console and the signals together, never reading the key. On
 * every wake-up caused by a signal, a request to end is acted on first; the caller's picture is
 * redrawn only when the terminal changed size or came back from a stop.
 */
#include "common/key_waits.h"

#include "common/exit_path.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace common {

bool KeyWaits::HasKeyboard() const { return platform::ConsoleIsTerminal(); }

bool KeyWaits::KeyWaiting() const {
  return platform::BreakPending() || (HasKeyboard() && platform::ConsoleKeyWaiting());
}

void KeyWaits::WaitForKey(RedrawProcedure redraw, void* context) {
  while (!KeyWaiting()) {
    const platform::WaitResult woke = platform::WaitForInput(HasKeyboard(), -1, -1);
    if (woke.signal && ActOnSignals() && redraw != nullptr) redraw(context);
  }
}

bool KeyWaits::ActOnSignals() {
  // This call does not return when a signal has asked the program to end.
  exit_path_.ActOnTermination();
  return platform::HandleStopAndResize();
}

}  // namespace common
