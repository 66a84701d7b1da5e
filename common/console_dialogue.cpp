/*
 * Prepares the console in a fixed order: standard handles reserved, signals taken by the exit
 * path, handlers installed, console opened.
 */
#include "common/console_dialogue.h"

#include "common/platform/files.h"
#include "common/platform/signals.h"
#include "common/platform/terminal.h"

namespace common {

void ConsoleDialogue::OpenConsole() {
  platform::ReserveStandardHandles();
  exit_path.TakeSignals();
  platform::InstallSignalHandlers();
  platform::OpenConsole();
}

}  // namespace common
