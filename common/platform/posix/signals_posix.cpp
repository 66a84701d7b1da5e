// The handlers record what came and write one byte to a pipe that every wait watches; the main
// flow acts at its next check. Only a fatal signal does more: it restores the terminal first,
// since nothing else will run after it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "common/platform/posix/console_state_posix.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"

namespace platform {

namespace {

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t break_pending = 0;
volatile sig_atomic_t termination_signal = 0;
volatile sig_atomic_t stop_pending = 0;
volatile sig_atomic_t resume_pending = 0;
volatile sig_atomic_t resize_pending = 0;
bool installed = false;

constexpr std::array kHandled = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU,
                                 SIGCONT, SIGWINCH, SIGPIPE, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                 SIGABRT};
std::array<struct sigaction, kHandled.size()> saved_actions{};

void Wake() {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnBreak(int) {
  break_pending = 1;
  Wake();
}

void OnTerminate(int number) {
  if (termination_signal == 0) termination_signal = number;
  Wake();
}

void OnStop(int) {
  stop_pending = 1;
  Wake();
}

void OnContinue(int) {
  resume_pending = 1;
  Wake();
}

void OnResize(int) {
  resize_pending = 1;
  Wake();
}

void OnFatal(int number) {
  posix::EmergencyRestoreConsole();
  ::signal(number, SIG_DFL);
  ::raise(number);
}

void Install(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(number, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  if (::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  for (std::size_t i = 0; i < kHandled.size(); ++i) ::sigaction(kHandled[i], nullptr, &saved_actions[i]);
  // No SA_RESTART: a blocked call must come back so that the flow can act.
  Install(SIGINT, OnBreak, 0);
  Install(SIGTERM, OnTerminate, 0);
  Install(SIGHUP, OnTerminate, 0);
  Install(SIGQUIT, OnTerminate, 0);
  Install(SIGTSTP, OnStop, 0);
  Install(SIGTTIN, OnStop, 0);
  Install(SIGTTOU, OnStop, 0);
  Install(SIGCONT, OnContinue, 0);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGPIPE, SIG_IGN, 0);  // a closed pipe is a failed write, reported like any other
  for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Install(fatal, OnFatal, SA_RESETHAND);
  installed = true;
}

void RestoreSignalHandlers() {
  if (!installed) return;
  for (std::size_t i = 0; i < kHandled.size(); ++i) ::sigaction(kHandled[i], &saved_actions[i], nullptr);
  installed = false;
}

bool BreakPending() { return break_pending != 0; }
void ClearBreak() { break_pending = 0; }
int TerminationSignal() { return termination_signal; }

bool HandleStopAndResize() {
  bool redraw = false;
  if (stop_pending) {
    stop_pending = 0;
    posix::SuspendConsole();
    ::raise(SIGSTOP);  // comes back here once continued
  }
  if (resume_pending) {
    resume_pending = 0;
    ResumeConsole();
    redraw = true;
  }
  if (resize_pending) {
    resize_pending = 0;
    redraw = true;
  }
  return redraw;
}

int SignalWakeDescriptor() { return wake_pipe[0]; }

void DrainSignalWake() {
  char sink[64];
  while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], sink, sizeof sink) > 0) {
  }
}

}  // namespace platform
