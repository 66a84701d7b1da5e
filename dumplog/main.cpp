// dumplog: downloads the readings kept in the datalogger's memory into a reading file.
#include "common/console_dialogue.h"
#include "common/writer_questions.h"
#include "dumplog/dump_dialogue.h"
#include "dumplog/dump_options.h"
#include "dumplog/dump_transfer.h"
#include "dumplog/record_output.h"
#include "serial/com_receiver.h"
#include "serial/port_option.h"

namespace {

// Every byte a 16-bit count can announce; zero until the transfer fills it.
dumplog::DumpBuffer dump_buffer;

}  // namespace

int main(int argc, char** argv) {
  dumplog::ReadCommandLine(argc, argv);
  ConsoleDialogue::OpenConsole();
  // The serial device named (or the default) is looked at before anything is asked.
  ComReceiver::CheckPortBeforeDialogue();
  // 1-4. Banner.
  dumplog::WriteBanner();
  // 5-6. The file's name, and the file created at once.
  WriterQuestions::AskForReadingFile();
  // 7. Degrees F or C.
  const bool use_fahrenheit = WriterQuestions::AskForFahrenheit();
  // 8-9. The request to press the logger's button.
  dumplog::WriteButtonRequest();
  // 10. The receiver: from here on every end gives the port back.
  ComReceiver::ComOpen();
  // 11. The whole block, before anything is shown.
  const std::uint16_t dump_count = dumplog::ReceiveDump(dump_buffer);
  // 12. An empty memory.
  if (dump_count == 0) {
    ConsoleDialogue::WriteText("No Data");
    ConsoleDialogue::EndLine();
    ConsoleDialogue::EndProgram(ConsoleDialogue::kExitOrderly);
  }
  // 13-19. Every record shown and stored; the file closed.
  dumplog::WriteRecords(dump_buffer, dump_count, use_fahrenheit);
}
