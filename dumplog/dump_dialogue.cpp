#include "dumplog/dump_dialogue.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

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

void AskForReadingFile() {
  CD::WriteText("Input Filename: ");
  const TypedName name = CD::ReadName();
  if (ReadingFile::CreateReadingFile(name.view()) != 0) CD::CantOpenExit(name.view());
}

bool AskForFahrenheit() {
  CD::WriteText("Change to degrees F? (y/n)");
  return CD::IsYes(CD::ReadAnswerChar());
}

void WriteButtonRequest() {
  CD::EndLine();
  CD::WriteText("***** Press button on datalogger to start dump *****");
  CD::EndLine();
}

}  // namespace dumplog
