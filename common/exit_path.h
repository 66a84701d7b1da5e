// Inside the common layer: what the exit path is asked to do.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/failure_place.h"

namespace ConsoleDialogue {

struct ExitRequest {
  int exit_code = 0;
  bool failure = false;  // write the failure message with number and place
  std::uint16_t number = 0;
  FailurePlace place{};
  std::string_view reason{};  // one line that says why the program could not do its job
};

[[noreturn]] void RunExitPath(const ExitRequest& request);
// What the break key does wherever it is acted on: the keys typed ahead dropped, "^C" shown.
void AcknowledgeBreak();
void ClearPendingError();
// True once the program is on its way out: a signal then no longer starts another end.
bool ExitPathRunning();
// The last text the dialogue wrote did not end its line.
bool ConsoleMidLine();
void NoteConsoleLineEnded();

}  // namespace ConsoleDialogue
