// livelog: collects live readings from the datalogger, shows each with its number and the time
// of day, and appends it to a reading file.
#include "common/console_dialogue.h"
#include "common/writer_questions.h"
#include "livelog/collection.h"
#include "livelog/live_dialogue.h"
#include "livelog/live_options.h"
#include "serial/com_receiver.h"
#include "serial/port_option.h"

int main(int argc, char** argv) {
  // 1. The line's speed.
  ComReceiver::ComDivisor = 24;
  livelog::ReadCommandLine(argc, argv);
  ConsoleDialogue::OpenConsole();
  // The serial device named (or the default) is looked at before anything is asked.
  ComReceiver::CheckPortBeforeDialogue();
  // 2-5. Banner.
  livelog::WriteBanner();
  // 6-7. The file's name, and the file created at once.
  WriterQuestions::AskForReadingFile();
  // 8. How many readings.
  const std::int32_t requested_count = livelog::AskForCount();
  // 9. Degrees F or C.
  const bool use_fahrenheit = WriterQuestions::AskForFahrenheit();
  // 10. What to do now.
  livelog::WriteStartLines();
  // 11. The receiver: from here on every end gives the port back.
  ComReceiver::ComOpen();
  // 12. One reading a line, until the count is reached or a key is pressed.
  livelog::CollectReadings(requested_count, use_fahrenheit);
}
