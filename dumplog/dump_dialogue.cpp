#include "dumplog/dump_dialogue.h"

#include "common/console_dialogue.h"
#include "serial/port_option.h"

namespace dumplog {

namespace CD = ConsoleDialogue;

void WriteBanner() {
  CD::ClearScreen();
  CD::WriteText("***** Read data saved in temperature datalogger *****");
  CD::EndLine();
  ComReceiver::WriteConnectLine("   ");
  CD::EndLine();
  CD::EndLine();
}

void WriteButtonRequest() {
  CD::EndLine();
  CD::WriteText("***** Press button on datalogger to start dump *****");
  CD::EndLine();
}

}  // namespace dumplog
