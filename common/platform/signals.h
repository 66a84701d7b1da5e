// Signals the programs react to, reduced to flags and a wake-up. The handlers only record what
// came and wake whoever waits; the main flow decides what to do, at its next check.
#pragma once

namespace platform {

enum class SignalEvent {
  kNone,
  kBreak,        // the break key (Ctrl-C)
  kTerminate,    // a request to end (hang-up, terminate): end with 128 + the signal number
  kStop,         // a stop from the keyboard or from outside: restore the terminal, then stop
  kResume,       // continued after a stop
  kResize,       // the terminal changed its size
};

void InstallSignalHandlers();
// Gives back the dispositions found at start.
void RestoreSignalHandlers();
// The break key was pressed and not yet taken.
bool BreakPending();
void ClearBreak();
// The number of a signal that asks the program to end, 0 when none has come.
int TerminationSignal();
// What the program does about a break or a request to end that interrupts a blocking call
// (reading, writing, opening, setting the terminal or the port): it ends the program, or returns
// when the program is already on its way out, and the call then gives up or goes on.
using PendingSignalAction = void (*)();
void SetPendingSignalAction(PendingSignalAction action);
// Takes the stop/resume/resize notices that came since the last call and acts on the stop
// (restores the console, stops the process, takes raw keys back when continued).
// Returns true when the terminal was resized.
bool HandleStopAndResize();
// The descriptor that becomes readable when any signal has come (POSIX layer only).
int SignalWakeDescriptor();
// Empties the wake-up so that the next wait blocks again.
void DrainSignalWake();

}  // namespace platform
