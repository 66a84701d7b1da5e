#include "livelog/live_dialogue.h"

#include "common/console_dialogue.h"
#include "serial/port_option.h"

namespace livelog {

namespace CD = ConsoleDialogue;

void WriteBanner() {
  CD::ClearScreen();
  CD::WriteText("***** Collect N data readings from datalogger *****");
  CD::EndLine();
  ComReceiver::WriteConnectLine("  ");
  CD::EndLine();
  CD::EndLine();
}

std::int32_t AskForCount() {
  const std::int32_t count = CD::AskForInteger("How many readings? # readings: ");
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
