// dumplog: downloads the readings kept in the datalogger's memory into a reading file.
#include <optional>

#include "common/console_dialogue.h"
#include "common/csv_log.h"
#include "common/platform/clock.h"
#include "common/reading_file.h"
#include "common/writer_questions.h"
#include "dumplog/dump_dialogue.h"
#include "dumplog/dump_options.h"
#include "dumplog/dump_transfer.h"
#include "dumplog/record_output.h"
#include "serial/com_receiver.h"
#include "serial/port_option.h"

int main(int argc, char** argv) {
  const dumplog::DumpOptions options = dumplog::ReadCommandLine(argc, argv);
  // Declared in this order so that the writer and the receiver, which end through the console,
  // never outlive it.
  common::ConsoleDialogue console;
  common::ReadingFileWriter reading_file(console);
  csv_log::CsvLogFile csv;
  // The receiver keeps the divisor it was built with: dumplog never changes the line's speed.
  serial::ComReceiver receiver(console, options.port_path);
  // Every byte a 16-bit count can announce; zero until the transfer fills it.
  dumplog::DumpBuffer dump_buffer{};
  console.OpenConsole();
  // The serial device named (or the default) is looked at before anything is asked.
  serial::CheckPortBeforeDialogue(console, receiver);
  // 1-4. Banner.
  dumplog::WriteBanner(console, receiver);
  // 5-6. The file's name (unless given), and the file created at once; the CSV log beside it.
  common::AskForReadingFile(console, reading_file, options.output, options.append);
  if (options.csv_path) {
    csv_log::OpenCsvLog(console, csv, *options.csv_path, csv_log::DumpHeaderRow(options.interval_milliseconds.has_value()),
                        options.append);
  }
  // 7. Degrees F or C.
  const bool use_fahrenheit = common::AskForFahrenheit(console, options.fahrenheit);
  // 8-9. The request to press the logger's button.
  dumplog::WriteButtonRequest(console);
  // 10. The receiver: from here on every end gives the port back.
  receiver.ComOpen();
  // 11. The whole block, before anything is shown.
  const std::uint16_t dump_count = dumplog::ReceiveDump(console, receiver, dump_buffer);
  // 12. An empty memory.
  if (dump_count == 0) {
    console.output.WriteText("No Data");
    console.output.EndLine();
    console.exit_path.EndProgram(common::kExitOrderly);
  }
  // 13-19. Every record shown and stored; the file closed. The last record was taken at the
  // download unless the command line says when.
  std::optional<dumplog::RecordTimes> times;
  if (options.interval_milliseconds) {
    times = dumplog::RecordTimes{options.end_time.value_or(platform::WallClockNow().unix_milliseconds),
                                 *options.interval_milliseconds};
  }
  dumplog::WriteRecords(console, reading_file, csv, times, dump_buffer, dump_count, use_fahrenheit);
}
