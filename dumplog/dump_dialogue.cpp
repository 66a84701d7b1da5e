#include "dumplog/dump_dialogue.h"

#include "common/console_dialogue.h"

namespace dumplog {

namespace CD = ConsoleDialogue;

void WriteBanner() {
  CD::ClearScreen();
  CD::WriteText("***** Read data saved in temperature datalogger *****");
  CD::EndLine();
  CD::WriteText("   ***** connect datalogger to PC COM2 port *****");
  CD::EndLine();
  CD::EndLine();
}

void WriteButtonRequest() {
  CD::EndLine();
  CD::WriteText("***** Press button on datalogger to start dump *****");
  CD::EndLine();
}

}  // namespace dumplog
