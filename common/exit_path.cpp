// The one way every program ends. The order matters: the reading file's lines are saved and the
// exit hook gives the serial port back while the terminal still shows the program; then the
// console is closed (a break not yet acted on is acted on here), the terminal is given back,
// and only then is a message written, so that it lands on a terminal in its normal state.
#include <cstdio>

#include "common/console_dialogue.h"
#include "common/exit_path.h"
#include "common/platform/process.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"
#include "common/platform/wait.h"

namespace ConsoleDialogue {

namespace {

ExitProcedure exit_hook = nullptr;
OutputSaver output_saver = nullptr;
bool ending = false;
bool standard_output_carries_readings = false;

void WriteLine(std::string_view text) {
  platform::ConsoleWrite(text);
  platform::ConsoleWrite("\r\n");
}

}  // namespace

void SetExitHook(ExitProcedure procedure) { exit_hook = procedure; }

void AcknowledgeBreak() {
  platform::ClearBreak();
  platform::ConsoleDiscardInput();
  platform::ConsoleWrite("^C\r\n");
  NoteConsoleLineEnded();
}
void SetOutputSaver(OutputSaver saver) { output_saver = saver; }
void SetStandardOutputCarriesReadings(bool carries) { standard_output_carries_readings = carries; }
bool ExitPathRunning() { return ending; }

[[noreturn]] void RunExitPath(const ExitRequest& request) {
  ExitRequest end = request;
  SaveOutcome saved;
  if (!ending) {
    ending = true;
    // From here no reader or writer that has stopped may hold the end for long.
    platform::BoundWaitsForEnding();
    if (OutputSaver saver = output_saver) {
      output_saver = nullptr;
      saved = saver();
      ClearPendingError();
      // An end that would have been orderly, or a plain "could not work", tells by its code that
      // readings were lost; an end by a signal keeps the signal's code.
      if (saved.error != 0 && (end.exit_code == kExitOrderly || end.exit_code == kExitCouldNotWork)) {
        end.exit_code = saved.error;
      }
    }
    while (ExitProcedure hook = exit_hook) {
      exit_hook = nullptr;
      ClearPendingError();
      hook();
    }
    if (platform::BreakPending()) {
      AcknowledgeBreak();
      end = ExitRequest{kExitBreak};
    }
  }
  platform::RestoreConsole();

  bool mid_line = ConsoleMidLine();
  if (end.failure) {
    char message[64];
    const int length = std::snprintf(message, sizeof message, "Runtime error %03u at %04X:%04X.\r\n",
                                     static_cast<unsigned>(end.number), static_cast<unsigned>(end.place.module),
                                     static_cast<unsigned>(end.place.position));
    // Standard output may be what failed, or may carry the readings; then the message goes to
    // the console instead.
    if (length > 0 && (standard_output_carries_readings ||
                       !platform::WriteStandardOutput(message, static_cast<unsigned long>(length)))) {
      platform::ConsoleWrite(std::string_view(message, static_cast<std::size_t>(length)));
      mid_line = false;
    }
  }
  // The reasons are lines of their own, even after a console line cut short by the end.
  if ((!end.reason.empty() || saved.error != 0) && mid_line) platform::ConsoleWrite("\r\n");
  if (!end.reason.empty()) WriteLine(end.reason);
  if (saved.error != 0) {
    platform::ConsoleWrite("Readings could not be saved to ");
    platform::ConsoleWrite(saved.where);
    platform::ConsoleWrite(": ");
    WriteLine(saved.reason);
  }
  // Only now: a broken pipe under the message must not end the program by its signal.
  platform::RestoreSignalHandlers();
  platform::TerminateProcess(end.exit_code);
}

}  // namespace ConsoleDialogue
