/*
 * Waits for a descriptor to take output, or for keys, a serial device or a signal's wake-up byte,
 * and writes whole buffers around those waits. Once BoundWaitsForEnding has been called, each wait
 * for output is limited to 500 ms, so output that nobody reads cannot hold up the end.
 * WaitUntilReady hands a pending break or termination to ActOnPendingSignals before it waits,
 * while WaitForInput reports signals through its result.
 */
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "common/platform/clock.h"
#include "common/platform/posix/interruption_posix.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace platform {

namespace {

constexpr int kEndingWaitMilliseconds = 500;
bool ending = false;

}  // namespace

// Nothing in this code clears the flag once it is set.
void BoundWaitsForEnding() { ending = true; }

namespace posix {

bool WaitUntilReady(int descriptor, short events) {
  // Fixed at the call, so every retry after an interruption shares one 500 ms budget; it is used
  // only while ending is set.
  const std::int64_t deadline = MonotonicMilliseconds() + kEndingWaitMilliseconds;
  for (;;) {
    // The signals that end the program are held back between the look at their flags and the
    // wait, and let through only inside it, so that one arriving in between still wakes it.
    sigset_t unblocked;
    ::sigprocmask(SIG_BLOCK, &InterruptingSignals(), &unblocked);
    if (BreakPending() || TerminationSignal() != 0) {
      ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
      ActOnPendingSignals();
    }
    timespec limit{};
    timespec* wait = nullptr;
    if (ending) {
      const std::int64_t left = deadline - MonotonicMilliseconds();
      if (left <= 0) {
        ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
        return false;
      }
      // Example: 1234 ms left gives 1 second and 234000000 nanoseconds.
      limit = {static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
      wait = &limit;
    }
    pollfd watched{descriptor, events, 0};
    const int ready = ::ppoll(&watched, 1, wait, &unblocked);
    // Saved before sigprocmask can overwrite errno.
    const int poll_error = errno;
    ::sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    if (ready > 0) return true;  // ready, hung up or failed: the call itself tells which
    // EINTR loops back to look at the signal flags again; any other failure returns true so that
    // the caller's own call reports the error.
    if (ready < 0 && poll_error != EINTR) return true;
  }
}

// Stops when every byte is out, a write gives 0, a write fails with anything but EAGAIN, or a wait
// gives up while ending. With wait_first it waits before every write; otherwise it waits only
// after EAGAIN.
WriteAllResult WriteAll(int descriptor, const void* bytes, std::size_t size, bool wait_first) {
  const auto* from = static_cast<const char*>(bytes);
  WriteAllResult result;
  while (result.done < size) {
    if (wait_first && !WaitUntilReady(descriptor, POLLOUT)) {
      result.gave_up = true;
      return result;
    }
    const ssize_t put = RetryOnInterrupt([&] { return ::write(descriptor, from + result.done, size - result.done); });
    if (put > 0) {
      result.done += static_cast<std::size_t>(put);
      continue;
    }
    if (put == 0) return result;  // nothing more fits: the short count tells the caller
    if (errno != EAGAIN) {
      // result.done still tells how many bytes went out before the failure.
      result.host_error = errno;
      return result;
    }
    if (!wait_first && !WaitUntilReady(descriptor, POLLOUT)) {
      result.gave_up = true;
      return result;
    }
  }
  return result;
}

}  // namespace posix

// A negative device_descriptor leaves the device unwatched, and a negative timeout_ms waits
// without limit.
WaitResult WaitForInput(bool watch_keys, int device_descriptor, int timeout_ms) {
  WaitResult result;
  pollfd watched[3];
  int count = 0;
  // The wake-up pipe always takes slot 0; a slot left at -1 is not watched.
  const int signal_slot = count;
  watched[count++] = {SignalWakeDescriptor(), POLLIN, 0};
  int key_slot = -1;
  if (watch_keys && ConsoleInputDescriptor() >= 0) {
    key_slot = count;
    watched[count++] = {ConsoleInputDescriptor(), POLLIN, 0};
  }
  int device_slot = -1;
  if (device_descriptor >= 0) {
    device_slot = count;
    watched[count++] = {device_descriptor, POLLIN, 0};
  }

  const std::int64_t deadline = timeout_ms >= 0 ? MonotonicMilliseconds() + timeout_ms : 0;
  for (;;) {
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const std::int64_t left = deadline - MonotonicMilliseconds();
      // Example: timeout_ms 100 with 30 ms gone gives 70; once past the deadline it gives 0, one
      // last look without waiting.
      wait_ms = left > 0 ? static_cast<int>(left) : 0;
    }
    // Bytes handed back by a terminal query count as typed input already waiting.
    if (watch_keys && ConsoleKeyWaiting()) wait_ms = 0;
    const int ready = ::poll(watched, static_cast<nfds_t>(count), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;  // the handler also wrote to the wake-up pipe
      // Any poll failure other than EINTR is reported as a timeout.
      result.timed_out = true;
      return result;
    }
    if (watched[signal_slot].revents & POLLIN) {
      DrainSignalWake();
      result.signal = true;
    }
    if (key_slot >= 0 && (watched[key_slot].revents & (POLLIN | POLLHUP | POLLERR))) result.key = true;
    // Catches pushed-back bytes, which poll on the descriptor cannot see.
    if (watch_keys && ConsoleKeyWaiting()) result.key = true;
    if (device_slot >= 0) {
      const short events = watched[device_slot].revents;
      if (events & POLLIN) result.device = true;
      // device is set along with device_gone on a hang-up, an error or an invalid descriptor.
      if (events & (POLLHUP | POLLERR | POLLNVAL)) result.device = result.device_gone = true;
    }
    // An event is returned even when the deadline has passed.
    if (result.signal || result.key || result.device) return result;
    // A positive count with no event this code reports loops again, with the time left worked out
    // anew.
    if (ready == 0) {
      result.timed_out = true;
      return result;
    }
  }
}

}  // namespace platform
