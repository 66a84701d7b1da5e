// Inside the POSIX layer only: every call that can block goes through here, so that a break or a
// request to end that interrupts it is acted on (the program ends through its exit path) instead
// of the call being retried blindly.
#pragma once

#include <signal.h>

#include <cerrno>
#include <cstddef>

namespace platform::posix {

// Calls the program's action when a break or a request to end is pending; returns when there is
// none, or when the program is already ending.
void ActOnPendingSignals();
// The break key and every signal that asks the program to end.
const sigset_t& InterruptingSignals();

// Makes a system call, and makes it again after an interruption once the pending signal has been
// acted on. The result is the call's own (-1 with errno for any failure but EINTR).
template <typename Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    ActOnPendingSignals();
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace platform::posix

namespace platform::posix {

// Blocks until the descriptor is ready for `events` (POLLIN, POLLOUT) or has hung up, acting on
// a break or a request to end meanwhile. False when the program is ending and the descriptor
// stayed blocked for longer than an ending may wait.
bool WaitUntilReady(int descriptor, short events);

struct WriteAllResult {
  std::size_t done = 0;     // bytes written
  int host_error = 0;       // errno of the write that failed, 0 when none did
  bool gave_up = false;     // the reader took nothing more until the program was ending
};
// Writes every byte, for the terminal, files and standard output alike: an interrupted write is
// made again once the signal has been acted on, and a descriptor that takes nothing now is waited
// for where a signal can end the wait. `wait_first`: wait until the descriptor is ready before
// each write (a shared descriptor in blocking mode would otherwise hold the program inside the
// write). Stops at the first failure, or at a write that takes nothing (a full medium).
WriteAllResult WriteAll(int descriptor, const void* bytes, std::size_t size, bool wait_first);

}  // namespace platform::posix

namespace platform::posix {

// A standard descriptor that was closed when the program started (now /dev/null).
bool ClosedAtStart(int descriptor);

}  // namespace platform::posix
