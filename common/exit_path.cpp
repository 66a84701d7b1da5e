// The order matters: the reading file's lines are saved and the exit hook gives the serial port
// back while the terminal still shows the program; then the console is closed (a break not yet
// acted on is acted on here), the terminal is given back, and only then is a message written,
// so that it lands on a terminal in its normal state. The messages here are the end itself, so
// they are written straight to the console: a break pending then has been acted on already.
#include "common/exit_path.h"

#include <cstdio>

#include "common/console_output.h"
#include "common/exit_codes.h"
#include "common/pending_error.h"
#include "common/platform/process.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace common {

namespace {

// The platform calls a plain function when a break or a request to end interrupts a blocking
// call, so the one exit path of the program is registered here when it takes the signals.
ExitPath* signal_exit_path = nullptr;

// A break or a request to end that interrupted a blocking call ends the program there, unless
// it is already ending.
void ActOnInterruption() {
  ExitPath* exit_path = signal_exit_path;
  if (exit_path == nullptr || exit_path->ExitPathRunning()) return;
  exit_path->ActOnTermination();
  if (platform::BreakPending()) exit_path->ActOnBreakNow();
}

void WriteLine(std::string_view text) {
  platform::ConsoleWrite(text);
  platform::ConsoleWrite("\r\n");
}

}  // namespace

void ExitPath::TakeSignals() {
  signal_exit_path = this;
  platform::SetPendingSignalAction(ActOnInterruption);
}

void ExitPath::SetExitHook(ExitProcedure procedure, void* context) {
  exit_hook_ = procedure;
  exit_hook_context_ = context;
}

void ExitPath::AddOutputSaver(OutputSaver saver, void* context) {
  SaverSlot* free_slot = nullptr;
  for (SaverSlot& slot : output_savers_) {
    if (slot.saver != nullptr && slot.context == context) {
      slot.saver = saver;
      return;
    }
    if (slot.saver == nullptr && free_slot == nullptr) free_slot = &slot;
  }
  // The programs hold two files at most; a full table is a mistake of the program's own.
  if (free_slot != nullptr) *free_slot = {saver, context};
}

void ExitPath::RemoveOutputSaver(void* context) {
  for (SaverSlot& slot : output_savers_) {
    if (slot.context == context) slot = {};
  }
}

void ExitPath::AcknowledgeBreak() {
  platform::ClearBreak();
  platform::ConsoleDiscardInput();
  platform::ConsoleWrite("^C\r\n");
  output_.NoteLineEnded();
}

void ExitPath::ActOnBreakNow() {
  AcknowledgeBreak();
  RunExitPath(ExitRequest{kExitBreak});
}

void ExitPath::ActOnTermination() {
  if (const int number = platform::TerminationSignal(); number != 0) {
    RunExitPath(ExitRequest{kExitSignalBase + number});
  }
}

void ExitPath::CantOpenExit(std::string_view name, std::string_view reason) {
  platform::ConsoleWrite("Can't open ");
  WriteLine(name);
  if (!reason.empty()) WriteLine(reason);
  RunExitPath(ExitRequest{kExitCouldNotWork});
}

void ExitPath::FailureExit(std::uint16_t number, FailurePlace place) {
  ExitRequest request{number};
  request.failure = true;
  request.number = number;
  request.place = place;
  RunExitPath(request);
}

void ExitPath::EndProgram(int exit_code) { RunExitPath(ExitRequest{exit_code}); }

void ExitPath::GiveUp(std::string_view reason) {
  ExitRequest request{kExitCouldNotWork};
  request.reason = reason;
  RunExitPath(request);
}

void ExitPath::RunExitPath(const ExitRequest& request) {
  ExitRequest end = request;
  std::array<SaveOutcome, kMaxOutputSavers> saved{};
  bool any_lost = false;
  if (!ending_) {
    ending_ = true;
    // From here no reader or writer that has stopped may hold the end for long.
    platform::BoundWaitsForEnding();
    const int asked_code = end.exit_code;
    for (std::size_t i = 0; i < output_savers_.size(); ++i) {
      const SaverSlot slot = output_savers_[i];
      output_savers_[i] = {};
      if (slot.saver == nullptr) continue;
      saved[i] = slot.saver(slot.context);
      errors_.ClearPendingError();
      // An end that would have been orderly, or a plain "could not work", tells by its code that
      // readings were lost (the first file's failure); an end by a signal keeps the signal's code.
      if (saved[i].error != 0 && !any_lost && (asked_code == kExitOrderly || asked_code == kExitCouldNotWork)) {
        end.exit_code = saved[i].error;
      }
      any_lost = any_lost || saved[i].error != 0;
    }
    while (ExitProcedure hook = exit_hook_) {
      exit_hook_ = nullptr;
      errors_.ClearPendingError();
      hook(exit_hook_context_);
    }
    if (platform::BreakPending()) {
      AcknowledgeBreak();
      end = ExitRequest{kExitBreak};
    }
  }
  platform::RestoreConsole();

  bool mid_line = output_.MidLine();
  if (end.failure) {
    char message[64];
    const int length = std::snprintf(message, sizeof message, "Runtime error %03u at %04X:%04X.\r\n",
                                     static_cast<unsigned>(end.number), static_cast<unsigned>(end.place.module),
                                     static_cast<unsigned>(end.place.position));
    // Standard output may be what failed, or may carry the readings; then the message goes to
    // the console instead.
    if (length > 0 && (standard_output_carries_readings_ ||
                       !platform::WriteStandardOutput(message, static_cast<unsigned long>(length)))) {
      platform::ConsoleWrite(std::string_view(message, static_cast<std::size_t>(length)));
      mid_line = false;
    }
  }
  // The reasons are lines of their own, even after a console line cut short by the end.
  if ((!end.reason.empty() || any_lost) && mid_line) platform::ConsoleWrite("\r\n");
  if (!end.reason.empty()) WriteLine(end.reason);
  for (const SaveOutcome& outcome : saved) {
    if (outcome.error == 0) continue;
    platform::ConsoleWrite("Readings could not be saved to ");
    platform::ConsoleWrite(outcome.where);
    platform::ConsoleWrite(": ");
    WriteLine(outcome.reason);
  }
  // Only now: a broken pipe under the message must not end the program by its signal.
  platform::RestoreSignalHandlers();
  platform::TerminateProcess(end.exit_code);
}

}  // namespace common
