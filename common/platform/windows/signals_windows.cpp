// The console's control handler records what came and sets the event every wait watches; the main
// flow acts at its next check. The handler runs on a thread the system starts for it, so it also
// cuts short the one blocking call the main flow may be in (the counterpart of a signal's EINTR).
// Only a fault does more: it restores the console first, since nothing else will run after it.
#include <atomic>
#include <csignal>

#include "common/platform/signals.h"
#include "common/platform/windows/console_state_windows.h"
#include "common/platform/windows/interruption_windows.h"
#include "common/platform/windows/signal_state_windows.h"
#include "common/platform/windows/win32_windows.h"

namespace platform {

namespace {

// The numbers POSIX systems give a hang-up and a request to terminate, so that an end by the
// console being closed or the session ending has the exit code it has there (128 + N).
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

std::atomic<bool> break_pending{false};
std::atomic<int> termination_signal{0};
std::atomic<bool> resize_pending{false};
HANDLE wake_event = nullptr;
HANDLE main_thread = nullptr;
bool installed = false;
PendingSignalAction pending_signal_action = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER saved_fault_filter = nullptr;
using AbortHandler = void (*)(int);
AbortHandler saved_abort_handler = SIG_DFL;

std::atomic<bool> in_blocking_call{false};
std::atomic<bool> ending_timer_fired{false};
HANDLE ending_timer = nullptr;

void Wake() {
  if (wake_event != nullptr) ::SetEvent(wake_event);
}

void RequestEnd(int number) {
  int none = 0;
  termination_signal.compare_exchange_strong(none, number);
  Wake();
  windows::CutBlockingCall();
}

BOOL WINAPI OnConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:  // the PC's own break key
      break_pending = true;
      Wake();
      windows::CutBlockingCall();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      RequestEnd(type == CTRL_CLOSE_EVENT ? kHangUp : kTerminate);
      // The system ends the process as soon as this returns: it returns never, and the main flow
      // ends the process through its exit path meanwhile (or the system's time limit does).
      ::Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

LONG WINAPI OnFault(EXCEPTION_POINTERS*) {
  windows::EmergencyRestoreConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int number) {
  windows::EmergencyRestoreConsole();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

VOID CALLBACK OnEndingTimer(PVOID, BOOLEAN) {
  ending_timer_fired = true;
  windows::CutBlockingCall();
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  if (wake_event == nullptr) wake_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (main_thread == nullptr) {
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &main_thread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
  }
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  saved_fault_filter = ::SetUnhandledExceptionFilter(OnFault);
  saved_abort_handler = std::signal(SIGABRT, OnAbort);
  installed = true;
}

void RestoreSignalHandlers() {
  if (!installed) return;
  ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  ::SetUnhandledExceptionFilter(saved_fault_filter);
  std::signal(SIGABRT, saved_abort_handler == SIG_ERR ? SIG_DFL : saved_abort_handler);
  installed = false;
}

bool BreakPending() { return break_pending; }
void ClearBreak() { break_pending = false; }
int TerminationSignal() { return termination_signal; }

void SetPendingSignalAction(PendingSignalAction action) { pending_signal_action = action; }

// No stop and continue on Windows; a resize comes as a console event.
bool HandleStopAndResize() { return resize_pending.exchange(false); }

// The wait watches an event, not a descriptor.
int SignalWakeDescriptor() { return -1; }

void DrainSignalWake() {
  if (wake_event != nullptr) ::ResetEvent(wake_event);
}

namespace windows {

HANDLE SignalWakeEvent() { return wake_event; }

void NoteResize() {
  resize_pending = true;
  Wake();
}

bool InterruptionPending() { return break_pending || termination_signal != 0; }

void ActOnPendingSignals() {
  if (InterruptionPending() && pending_signal_action != nullptr) pending_signal_action();
}

void CutBlockingCall() {
  if (main_thread == nullptr) return;
  // The main flow may have marked its call and not yet be inside it: then there is nothing to
  // cancel yet. Tried again briefly, for as long as that stretch can last.
  for (int attempt = 0; attempt < 50 && in_blocking_call; ++attempt) {
    if (::CancelSynchronousIo(main_thread) || ::GetLastError() != ERROR_NOT_FOUND) return;
    ::Sleep(10);
  }
}

BlockingCall::BlockingCall() {
  ending_timer_fired = false;
  const DWORD limit = EndingCallLimit();
  if (limit != INFINITE) {
    ::CreateTimerQueueTimer(&ending_timer, nullptr, OnEndingTimer, nullptr, limit, 0, WT_EXECUTEONLYONCE);
  }
  in_blocking_call = true;
}

BlockingCall::~BlockingCall() {
  in_blocking_call = false;
  if (ending_timer != nullptr) {
    // Waits for a timer callback that is running, so that it cannot cancel the next call.
    ::DeleteTimerQueueTimer(nullptr, ending_timer, INVALID_HANDLE_VALUE);
    ending_timer = nullptr;
  }
}

bool BlockingCall::TimedOut() const { return ending_timer_fired; }

}  // namespace windows

}  // namespace platform
