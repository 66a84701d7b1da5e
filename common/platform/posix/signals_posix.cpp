// The handlers record what came and write one byte to a pipe that every wait watches; the main
// flow acts at its next check, and every blocking call checks on interruption. Only a fault
// (a signal raised by the program's own instruction) does more: it restores the terminal first,
// since nothing else will run after it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "common/platform/posix/console_state_posix.h"
#include "common/platform/posix/interruption_posix.h"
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
PendingSignalAction pending_signal_action = nullptr;
sigset_t interrupting{};

// Signals are numbered below 65 on the systems this layer serves.
constexpr int kSignalSlots = 65;
std::array<struct sigaction, kSignalSlots> saved_actions{};
std::array<bool, kSignalSlots> taken{};

// Raised by the program's own instruction: it cannot go on, so the terminal is restored at once.
constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
// Asked from outside to end: the flow ends through its exit path with 128 + the number. Every
// signal whose default would end the process is here, so that none leaves the terminal raw or
// the readings unsaved; the real-time signals are added at installation.
constexpr std::array kTerminations = {SIGTERM, SIGHUP,    SIGQUIT, SIGXCPU,   SIGUSR1, SIGUSR2,
                                      SIGALRM, SIGVTALRM, SIGPROF, SIGIO,     SIGPWR,  SIGSTKFLT};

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

void Take(int number, void (*handler)(int), int flags) {
  if (number <= 0 || number >= kSignalSlots) return;
  if (handler == OnBreak || handler == OnTerminate) sigaddset(&interrupting, number);
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  // The old action comes back from the same call: some sixty signals are taken at every start.
  taken[number] = ::sigaction(number, &action, &saved_actions[number]) == 0;
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  sigemptyset(&interrupting);
  if (::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  // No SA_RESTART: a blocked call must come back so that the flow can act.
  Take(SIGINT, OnBreak, 0);
  for (int number : kTerminations) Take(number, OnTerminate, 0);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Take(number, OnTerminate, 0);
  // Only the keyboard's stop is taken. A program in the background that touches the terminal
  // is stopped by the system's default for SIGTTIN and SIGTTOU before the call does anything,
  // and the call goes on once the program is in the foreground; catching them would only make
  // the call fail and be retried for ever.
  Take(SIGTSTP, OnStop, 0);
  Take(SIGCONT, OnContinue, 0);
  Take(SIGWINCH, OnResize, SA_RESTART);
  Take(SIGPIPE, SIG_IGN, 0);  // a closed pipe is a failed write, reported like any other
  // A file size limit makes the write fail with "file too large", which ends the program as a
  // full disk does, with every whole line kept, instead of killing it mid-line.
  Take(SIGXFSZ, SIG_IGN, 0);
  for (int fault : kFaults) Take(fault, OnFatal, SA_RESETHAND);
  installed = true;
}

void RestoreSignalHandlers() {
  if (!installed) return;
  for (int number = 1; number < kSignalSlots; ++number) {
    if (taken[number]) ::sigaction(number, &saved_actions[number], nullptr);
    taken[number] = false;
  }
  installed = false;
}

bool BreakPending() { return break_pending != 0; }
void ClearBreak() { break_pending = 0; }
int TerminationSignal() { return termination_signal; }

void SetPendingSignalAction(PendingSignalAction action) { pending_signal_action = action; }

namespace posix {

const sigset_t& InterruptingSignals() { return interrupting; }

void ActOnPendingSignals() {
  if ((break_pending != 0 || termination_signal != 0) && pending_signal_action != nullptr) pending_signal_action();
}

}  // namespace posix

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
