#include "common/console_dialogue.h"

#include "common/platform/files.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"

namespace common {

namespace {

ConsoleDialogue* opened_console = nullptr;

}  // namespace

ConsoleDialogue& ConsoleDialogue::OfThisProgram() {
  if (opened_console != nullptr) return *opened_console;
  static ConsoleDialogue never_opened;
  return never_opened;
}

void ConsoleDialogue::OpenConsole() {
  opened_console = this;
  platform::ReserveStandardHandles();
  exit_path.TakeSignals();
  platform::InstallSignalHandlers();
  platform::OpenConsole();
}

}  // namespace common
