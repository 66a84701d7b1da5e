/*
 * Writes livelog's banner, asks how many readings to take and writes the start lines, all through
 * the shared console dialogue. Main calls them in that order, with the file and unit questions in
 * between, before the receiver opens.
 */
#include "livelog/live_dialogue.h"

#include "common/console_dialogue.h"
#include "serial/port_option.h"

namespace livelog {

void WriteBanner(common::ConsoleDialogue& console, const serial::ComReceiver& receiver) {
  serial::WriteBanner(console, receiver, "***** Collect N data readings from datalogger *****", "  ");
}

std::int32_t AskForCount(common::ConsoleDialogue& console, std::optional<std::int32_t> given) {
  // A count given with --count is returned as it is, so nothing is asked and no I/O check runs.
  if (given) return *given;
  const std::int32_t count = console.answers.AskForInteger("How many readings? # readings: ");
  // The read is checked before the count is returned, so a failed answer never comes back as a
  // count.
  console.errors.CheckIoResult();
  return count;
}

void WriteStartLines(common::ConsoleDialogue& console) {
  common::ConsoleOutput& output = console.output;
  output.EndLine();
  output.WriteText("***** Turn power on start collecting data *****");
  output.EndLine();
  output.WriteText("***** Any key press will abort collection *****");
  output.EndLine();
  output.EndLine();
}

}  // namespace livelog
