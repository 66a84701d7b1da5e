// livelog: collects live readings from the datalogger, shows each with its number and the time
// of day, and appends it to a reading file (and, with --csv, to a CSV log with the date).
#include "common/console_dialogue.h"
#include "common/csv_log.h"
#include "common/reading_file.h"
#include "common/writer_questions.h"
#include "livelog/collection.h"
#include "livelog/live_dialogue.h"
#include "livelog/live_options.h"
#include "serial/com_receiver.h"
#include "serial/port_option.h"

int main(int argc, char** argv) {
  const livelog::LiveOptions options = livelog::ReadCommandLine(argc, argv);
  // Declared in this order so that the files and the receiver, which end through the console,
  // never outlive it.
  common::ConsoleDialogue console;
  common::ReadingFileWriter reading_file(console);
  csv_log::CsvLogFile csv;
  serial::ComReceiver receiver(console, options.port_path);
  // 1. The line's speed.
  receiver.ComDivisor = 24;
  console.OpenConsole();
  // The serial device named (or the default) is looked at before anything is asked.
  serial::CheckPortBeforeDialogue(console, receiver);
  // 2-5. Banner.
  livelog::WriteBanner(console, receiver);
  // 6-7. The file's name (unless given), and the file created at once; the CSV log beside it.
  common::AskForReadingFile(console, reading_file, options.output, options.append);
  if (options.csv_path) csv_log::OpenCsvLog(console, csv, *options.csv_path, csv_log::LiveHeaderRow(), options.append);
  // 8. How many readings.
  const std::int32_t requested_count = livelog::AskForCount(console, options.count);
  // 9. Degrees F or C.
  const bool use_fahrenheit = common::AskForFahrenheit(console, options.fahrenheit);
  // 10. What to do now.
  livelog::WriteStartLines(console);
  // 11. The receiver: from here on every end gives the port back.
  receiver.ComOpen();
  // 12. One reading a line, until the count is reached or a key is pressed.
  livelog::CollectReadings(console, receiver, reading_file, csv,
                           {requested_count, use_fahrenheit, options.reconnect});
}
