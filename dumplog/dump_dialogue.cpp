/*
 * Writes dumplog's banner through the serial layer's shared banner writer, and the request to
 * press the logger's button, set off by line ends.
 */
#include "dumplog/dump_dialogue.h"

#include "common/console_dialogue.h"
#include "serial/port_option.h"

namespace dumplog {

void WriteBanner(common::ConsoleDialogue& console, const serial::ComReceiver& receiver) {
  serial::WriteBanner(console, receiver, "***** Read data saved in temperature datalogger *****", "   ");
}

void WriteButtonRequest(common::ConsoleDialogue& console) {
  common::ConsoleOutput& output = console.output;
  output.EndLine();
  output.WriteText("***** Press button on datalogger to start dump *****");
  output.EndLine();
}

}  // namespace dumplog
