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

namespace ConsoleDialogue {

namespace {

ExitProcedure exit_hook = nullptr;
ExitProcedure output_saver = nullptr;
bool ending = false;

}  // namespace

void SetExitHook(ExitProcedure procedure) { exit_hook = procedure; }

void AcknowledgeBreak() {
  platform::ClearBreak();
  platform::ConsoleDiscardInput();
  platform::ConsoleWrite("^C\r\n");
}
void SetOutputSaver(ExitProcedure procedure) { output_saver = procedure; }

[[noreturn]] void RunExitPath(const ExitRequest& request) {
  ExitRequest end = request;
  if (!ending) {
    ending = true;
    if (ExitProcedure saver = output_saver) {
      output_saver = nullptr;
      saver();
      ClearPendingError();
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

  if (end.failure) {
    char message[64];
    const int length = std::snprintf(message, sizeof message, "Runtime error %03u at %04X:%04X.\r\n",
                                     static_cast<unsigned>(end.number), static_cast<unsigned>(end.place.module),
                                     static_cast<unsigned>(end.place.position));
    // Standard output may be what failed; then the message goes to the console instead.
    if (length > 0 && !platform::WriteStandardOutput(message, static_cast<unsigned long>(length))) {
      platform::ConsoleWrite(std::string_view(message, static_cast<std::size_t>(length)));
    }
  }
  if (!end.reason.empty()) {
    platform::ConsoleWrite(end.reason);
    platform::ConsoleWrite("\r\n");
  }
  // Only now: a broken pipe under the message must not end the program by its signal.
  platform::RestoreSignalHandlers();
  platform::TerminateProcess(end.exit_code);
}

}  // namespace ConsoleDialogue
