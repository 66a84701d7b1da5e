#include "livelog/live_dialogue.h"

#include "common/console_dialogue.h"

namespace livelog {

namespace CD = ConsoleDialogue;

void WriteBanner() {
  CD::ClearScreen();
  CD::WriteText("***** Collect N data readings from datalogger *****");
  CD::EndLine();
  CD::WriteText("  ***** connect datalogger to PC COM2 port *****");
  CD::EndLine();
  CD::EndLine();
}

std::int32_t AskForCount() {
  CD::WriteText("How many readings? ");
  CD::WriteText("# readings: ");
  const std::int32_t count = CD::ReadInteger();
  CD::CheckIoResult();
  return count;
}

void WriteStartLines() {
  CD::EndLine();
  CD::WriteText("***** Turn power on start collecting data *****");
  CD::EndLine();
  CD::WriteText("***** Any key press will abort collection *****");
  CD::EndLine();
  CD::EndLine();
}

}  // namespace livelog
