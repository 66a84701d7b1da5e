#include <poll.h>
#include <time.h>

#include <cerrno>

#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace platform {

namespace {

long long NowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

WaitResult WaitForInput(bool watch_keys, int device_descriptor, int timeout_ms) {
  WaitResult result;
  pollfd watched[3];
  int count = 0;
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

  const long long deadline = timeout_ms >= 0 ? NowMilliseconds() + timeout_ms : 0;
  for (;;) {
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const long long left = deadline - NowMilliseconds();
      wait_ms = left > 0 ? static_cast<int>(left) : 0;
    }
    // Bytes handed back by a terminal query count as typed input already waiting.
    if (watch_keys && ConsoleKeyWaiting()) wait_ms = 0;
    const int ready = ::poll(watched, static_cast<nfds_t>(count), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;  // the handler also wrote to the wake-up pipe
      result.timed_out = true;
      return result;
    }
    if (watched[signal_slot].revents & POLLIN) {
      DrainSignalWake();
      result.signal = true;
    }
    if (key_slot >= 0 && (watched[key_slot].revents & (POLLIN | POLLHUP | POLLERR))) result.key = true;
    if (watch_keys && ConsoleKeyWaiting()) result.key = true;
    if (device_slot >= 0) {
      const short events = watched[device_slot].revents;
      if (events & POLLIN) result.device = true;
      if (events & (POLLHUP | POLLERR | POLLNVAL)) result.device = result.device_gone = true;
    }
    if (result.signal || result.key || result.device) return result;
    if (ready == 0) {
      result.timed_out = true;
      return result;
    }
  }
}

}  // namespace platform
