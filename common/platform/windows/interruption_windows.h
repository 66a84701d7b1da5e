// Inside the Windows layer only: every call that can block goes through here, so that a break or
// a request to end is acted on while it waits (the program ends through its exit path) instead of
// the call holding the program.
//
// The Windows counterpart of EINTR: the console's control handler runs on a thread of its own,
// and cancels the synchronous I/O the main flow is blocked in (a pipe that gives or takes
// nothing); the call fails with ERROR_OPERATION_ABORTED and is made again once the pending break
// or request has been acted on. Once the program is ending, a call is cut short the same way
// after half a second, so that a reader or writer that has stopped cannot hold the end.
#pragma once

#include <cstddef>

#include "common/platform/windows/win32_windows.h"

namespace platform::windows {

// Calls the program's action when a break or a request to end is pending; returns when there is
// none, or when the program is already ending.
void ActOnPendingSignals();
// A break or a request to end has come and may have cut a call short.
bool InterruptionPending();

// Marks the stretch in which the main flow may block in a system call, so that the control
// handler, or the ending's time limit, can cut it short.
class BlockingCall {
 public:
  BlockingCall();
  ~BlockingCall();
  BlockingCall(const BlockingCall&) = delete;
  BlockingCall& operator=(const BlockingCall&) = delete;
  // The call was cut short because the program is ending and its time ran out.
  bool TimedOut() const;
};

// Makes a blocking call (one that returns a BOOL and sets the last error), and makes it again
// after a break or a request to end cut it short, once that has been acted on. False with the
// last error set for any other failure, and with ERROR_TIMEOUT once an ending's time ran out.
template <typename Call>
bool CallInterruptibly(Call call) {
  for (;;) {
    ActOnPendingSignals();
    bool timed_out = false;
    BOOL done = FALSE;
    DWORD error = 0;
    {
      BlockingCall blocking;
      done = call();
      error = done ? 0 : ::GetLastError();
      timed_out = blocking.TimedOut();
    }
    if (done) return true;
    if (error == ERROR_OPERATION_ABORTED && timed_out) error = ERROR_TIMEOUT;
    // A cancel that is not ours (no break or request came) is the call's own failure.
    if (error != ERROR_OPERATION_ABORTED || !InterruptionPending()) {
      ::SetLastError(error);
      return false;
    }
  }
}

struct WriteAllResult {
  std::size_t done = 0;  // bytes written
  DWORD error = 0;       // the system's code for the write that failed, 0 when none did
  bool gave_up = false;  // the reader took nothing more until the program was ending
};
// Writes every byte, for the console's bytes, files and standard output alike: a write cut short
// by a break or a request to end is made again once that has been acted on. Stops at the first
// failure, or at a write that takes nothing (a full medium). `at_end`: each write goes to the end
// of the file as it is then, whatever else has written there (a file opened for appending).
WriteAllResult WriteAll(HANDLE handle, const void* bytes, std::size_t size, bool at_end = false);

// Cuts short the call the main flow is blocked in, if it is in one; called from other threads
// (the control handler, the ending's timer).
void CutBlockingCall();
// From BoundWaitsForEnding on, how long a blocking call may still take (milliseconds), or
// INFINITE while the program is not ending.
DWORD EndingCallLimit();

}  // namespace platform::windows
