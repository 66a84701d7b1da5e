#include "livelog/collection.h"

#include <optional>

#include "common/console_dialogue.h"
#include "common/platform/clock.h"
#include "common/reading_file.h"
#include "livelog/reading_collector.h"
#include "serial/com_receiver.h"

namespace livelog {

namespace {

constexpr std::string_view kNotAReadingShown = "  ----";

// Takes received bytes up to a line feed. False when a key was found waiting while no received
// byte was: the line being received is then dropped.
bool CollectReadingText(serial::ComReceiver& receiver, ReadingTextCollector& reading_text) {
  for (;;) {
    while (!receiver.ComDataReady()) {
      if (receiver.WaitForByteOrKey() != serial::ComReceiver::WaitOutcome::kByte) return false;
    }
    if (reading_text.Feed(receiver.ComReadByte())) return true;
  }
}

void WriteTimeOfDay(common::ConsoleOutput& output) {
  const platform::TimeOfDay now = platform::ReadClock();
  output.WriteText("time: ");
  output.WriteInteger(now.hour, 0);
  output.WriteText(":");
  output.WriteInteger(now.minute, 0);
  output.WriteText(":");
  output.WriteInteger(now.second, 0);
  output.WriteText(":");
  output.WriteInteger(now.hundredths, 0);
  output.EndLine();
}

[[noreturn]] void EndCollection(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file) {
  reading_file.CloseReadingFile();
  console.errors.CheckIoResult();
  console.exit_path.EndProgram(common::kExitOrderly);
}

}  // namespace

void CollectReadings(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                     common::ReadingFileWriter& reading_file, std::int32_t requested_count, bool use_fahrenheit) {
  common::ConsoleOutput& output = console.output;
  ReadingTextCollector reading_text;
  // Counted in 64 bits: the numbers shown never wrap, and a count of 0 or less never ends.
  for (std::int64_t reading_number = 1;; ++reading_number) {
    reading_text.Clear();
    if (!CollectReadingText(receiver, reading_text)) EndCollection(console, reading_file);
    std::optional<Reading> value = ParseReadingText(reading_text.text());
    if (value && use_fahrenheit) value = CelsiusToFahrenheit(*value);

    output.WriteInteger(reading_number, 5);
    output.WriteText(" -");
    if (value) {
      output.WriteText(FormatReading(*value).view());
      reading_file.WriteReadingLine(*value);
    } else {
      // A line with no temperature in it keeps its number and its place, and is never shown or
      // stored as a believable value.
      output.WriteText(kNotAReadingShown);
      reading_file.WriteNotAReadingLine();
    }
    // In the file before the next reading is awaited, however long that takes.
    reading_file.CommitReadingLines(platform::MonotonicMilliseconds());
    console.errors.CheckIoResult();
    if (value) output.WriteText(use_fahrenheit ? " Deg F " : " Deg C ");
    else output.WriteText(" not a reading ");
    WriteTimeOfDay(output);

    if (requested_count > 0 && reading_number == requested_count) EndCollection(console, reading_file);
  }
}

}  // namespace livelog
