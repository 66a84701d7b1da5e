// The one wait: WaitForMultipleObjects on the event the control handler sets, the console's input
// and the device's pending read, and nothing else. It wakes for exactly these.
#include <algorithm>
#include <array>

#include "common/platform/clock.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"
#include "common/platform/windows/console_state_windows.h"
#include "common/platform/windows/handles_windows.h"
#include "common/platform/windows/interruption_windows.h"
#include "common/platform/windows/signal_state_windows.h"

namespace platform {

namespace {

constexpr DWORD kEndingWaitMilliseconds = 500;
bool ending = false;

struct Waitable {
  HANDLE event = nullptr;
  HANDLE device = nullptr;
};
// Numbered from here, apart from any file's number, so that a mix-up shows at once.
constexpr int kFirstWaitableNumber = 100;
std::array<Waitable, 8> waitables{};

}  // namespace

void BoundWaitsForEnding() { ending = true; }

namespace windows {

DWORD EndingCallLimit() { return ending ? kEndingWaitMilliseconds : INFINITE; }

int RegisterWaitable(HANDLE event, HANDLE device) {
  for (std::size_t slot = 0; slot < waitables.size(); ++slot) {
    if (waitables[slot].event == nullptr) {
      waitables[slot] = {event, device};
      return kFirstWaitableNumber + static_cast<int>(slot);
    }
  }
  return -1;
}

namespace {

Waitable* Find(int number) {
  const int slot = number - kFirstWaitableNumber;
  if (slot < 0 || slot >= static_cast<int>(waitables.size())) return nullptr;
  Waitable& found = waitables[static_cast<std::size_t>(slot)];
  return found.event != nullptr ? &found : nullptr;
}

}  // namespace

void ForgetWaitable(int number) {
  if (Waitable* waitable = Find(number)) *waitable = {};
}

HANDLE WaitableEvent(int number) {
  const Waitable* waitable = Find(number);
  return waitable != nullptr ? waitable->event : nullptr;
}

WriteAllResult WriteAll(HANDLE handle, const void* bytes, std::size_t size, bool at_end) {
  const auto* from = static_cast<const char*>(bytes);
  WriteAllResult result;
  while (result.done < size) {
    // One request at a time is at most this long, well inside what a DWORD counts.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - result.done, std::size_t{1} << 30));
    DWORD put = 0;
    // The offset all ones is the system's "at the end of the file", taken at the moment of the write.
    OVERLAPPED end_of_file{};
    end_of_file.Offset = end_of_file.OffsetHigh = 0xFFFFFFFF;
    OVERLAPPED* where = at_end ? &end_of_file : nullptr;
    if (!CallInterruptibly([&] { return ::WriteFile(handle, from + result.done, chunk, &put, where); })) {
      result.error = ::GetLastError();
      result.gave_up = result.error == ERROR_TIMEOUT;
      return result;
    }
    if (put == 0) return result;  // nothing more fits: the short count tells the caller
    result.done += put;
  }
  return result;
}

HANDLE WaitableDevice(int number) {
  const Waitable* waitable = Find(number);
  return waitable != nullptr ? waitable->device : INVALID_HANDLE_VALUE;
}

}  // namespace windows

namespace {

bool Signalled(HANDLE handle) { return ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

}  // namespace

WaitResult WaitForInput(bool watch_keys, int device_descriptor, int timeout_ms) {
  WaitResult result;
  std::array<HANDLE, 3> watched{};
  DWORD count = 0;
  HANDLE wake = windows::SignalWakeEvent();
  if (wake != nullptr) watched[count++] = wake;
  HANDLE console = watch_keys ? windows::ConsoleInputWaitHandle() : nullptr;
  if (console != nullptr) watched[count++] = console;
  HANDLE device = device_descriptor >= 0 ? windows::WaitableEvent(device_descriptor) : nullptr;
  if (device != nullptr) watched[count++] = device;

  const std::int64_t deadline = timeout_ms >= 0 ? MonotonicMilliseconds() + timeout_ms : 0;
  for (;;) {
    DWORD wait_ms = INFINITE;
    if (timeout_ms >= 0) {
      const std::int64_t left = deadline - MonotonicMilliseconds();
      wait_ms = left > 0 ? static_cast<DWORD>(left) : 0;
    }
    // Bytes handed back by a terminal query, or left from a key already read, count as typed
    // input already waiting.
    if (watch_keys && ConsoleKeyWaiting()) wait_ms = 0;
    DWORD woke = WAIT_TIMEOUT;
    if (count > 0) {
      woke = ::WaitForMultipleObjects(count, watched.data(), FALSE, wait_ms);
      if (woke == WAIT_FAILED) {
        result.timed_out = true;
        return result;
      }
    } else {
      ::Sleep(wait_ms);  // nothing to wait for but the time
    }
    // The console first: a change of its size found among its events sets the wake-up event.
    if (console != nullptr && Signalled(console) && windows::DropEventsThatTypeNothing()) result.key = true;
    if (watch_keys && ConsoleKeyWaiting()) result.key = true;
    if (wake != nullptr && Signalled(wake)) {
      DrainSignalWake();
      result.signal = true;
    }
    // A read that ended, with bytes or with a failure: the port's next read says which.
    if (device != nullptr && Signalled(device)) result.device = true;
    if (result.signal || result.key || result.device) return result;
    if (woke == WAIT_TIMEOUT) {
      result.timed_out = true;
      return result;
    }
  }
}

}  // namespace platform
