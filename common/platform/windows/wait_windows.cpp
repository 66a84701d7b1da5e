// The one wait: WaitForMultipleObjects on the event the control handler sets, the console's input
// and the device's pending read (or what else a device number stands for: a folder's change
// notices, a window's messages, through MsgWaitForMultipleObjectsEx), and nothing else. It wakes
// for exactly these.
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
  windows::MessageWait messages = nullptr;  // set for the thread's window messages, which have no event
  int also = -1;                            // another waitable the same wait wakes for
};
// Numbered from here, apart from any file's number, so that a mix-up shows at once.
constexpr int kFirstWaitableNumber = 100;
std::array<Waitable, 8> waitables{};

bool InUse(const Waitable& waitable) { return waitable.event != nullptr || waitable.messages != nullptr; }

int Register(const Waitable& waitable) {
  for (std::size_t slot = 0; slot < waitables.size(); ++slot) {
    if (!InUse(waitables[slot])) {
      waitables[slot] = waitable;
      return kFirstWaitableNumber + static_cast<int>(slot);
    }
  }
  return -1;
}

}  // namespace

void BoundWaitsForEnding() { ending = true; }

namespace windows {

DWORD EndingCallLimit() { return ending ? kEndingWaitMilliseconds : INFINITE; }

int RegisterWaitable(HANDLE event, HANDLE device) { return Register({event, device}); }

namespace {

Waitable* Find(int number) {
  const int slot = number - kFirstWaitableNumber;
  if (slot < 0 || slot >= static_cast<int>(waitables.size())) return nullptr;
  Waitable& found = waitables[static_cast<std::size_t>(slot)];
  return InUse(found) ? &found : nullptr;
}

}  // namespace

int RegisterMessageQueue(MessageWait wait) { return Register({nullptr, nullptr, wait}); }

void WakeAlsoOn(int number, int also) {
  if (Waitable* waitable = Find(number)) waitable->also = also;
}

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
  std::array<HANDLE, 4> watched{};
  DWORD count = 0;
  HANDLE wake = windows::SignalWakeEvent();
  if (wake != nullptr) watched[count++] = wake;
  HANDLE console = watch_keys ? windows::ConsoleInputWaitHandle() : nullptr;
  if (console != nullptr) watched[count++] = console;
  // The device, and what it stands for as well; either may be the window messages instead.
  const Waitable* device_waitable = device_descriptor >= 0 ? windows::Find(device_descriptor) : nullptr;
  const Waitable* also_waitable = device_waitable != nullptr ? windows::Find(device_waitable->also) : nullptr;
  HANDLE device = device_waitable != nullptr ? device_waitable->event : nullptr;
  if (device != nullptr) watched[count++] = device;
  HANDLE also = also_waitable != nullptr ? also_waitable->event : nullptr;
  if (also != nullptr) watched[count++] = also;
  windows::MessageWait messages = nullptr;
  if (device_waitable != nullptr && device_waitable->messages != nullptr) messages = device_waitable->messages;
  if (also_waitable != nullptr && also_waitable->messages != nullptr) messages = also_waitable->messages;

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
    if (messages != nullptr) {
      woke = messages(count, watched.data(), wait_ms);
      if (woke == WAIT_FAILED) {
        result.timed_out = true;
        return result;
      }
      if (woke == WAIT_OBJECT_0 + count) result.device = true;
    } else if (count > 0) {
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
    if (also != nullptr && Signalled(also)) result.device = true;
    if (result.signal || result.key || result.device) return result;
    if (woke == WAIT_TIMEOUT) {
      result.timed_out = true;
      return result;
    }
  }
}

}  // namespace platform
