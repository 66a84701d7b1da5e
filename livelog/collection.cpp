#include "livelog/collection.h"

#include <optional>

#include "common/console_dialogue.h"
#include "common/platform/clock.h"
#include "common/reading_file.h"
#include "livelog/reading_collector.h"
#include "serial/com_receiver.h"

namespace livelog {

namespace CD = ConsoleDialogue;

namespace {

constexpr std::string_view kNotAReadingShown = "  ----";

ReadingTextCollector reading_text;

// Takes received bytes up to a line feed. False when a key was found waiting while no received
// byte was: the line being received is then dropped.
bool CollectReadingText() {
  for (;;) {
    while (!ComReceiver::ComDataReady()) {
      if (ComReceiver::WaitForByteOrKey() != ComReceiver::WaitOutcome::kByte) return false;
    }
    if (reading_text.Feed(ComReceiver::ComReadByte())) return true;
  }
}

void WriteTimeOfDay() {
  const platform::TimeOfDay now = CD::ReadTimeOfDay();
  CD::WriteText("time: ");
  CD::WriteInteger(now.hour, 0);
  CD::WriteText(":");
  CD::WriteInteger(now.minute, 0);
  CD::WriteText(":");
  CD::WriteInteger(now.second, 0);
  CD::WriteText(":");
  CD::WriteInteger(now.hundredths, 0);
  CD::EndLine();
}

[[noreturn]] void EndCollection() {
  ReadingFile::CloseReadingFile();
  CD::CheckIoResult();
  CD::EndProgram(CD::kExitOrderly);
}

}  // namespace

void CollectReadings(std::int32_t requested_count, bool use_fahrenheit) {
  // Counted in 64 bits: the numbers shown never wrap, and a count of 0 or less never ends.
  for (std::int64_t reading_number = 1;; ++reading_number) {
    reading_text.Clear();
    if (!CollectReadingText()) EndCollection();
    std::optional<Reading> value = ParseReadingText(reading_text.text());
    if (value && use_fahrenheit) value = CelsiusToFahrenheit(*value);

    CD::WriteInteger(reading_number, 5);
    CD::WriteText(" -");
    if (value) {
      CD::WriteText(FormatReading(*value).view());
      ReadingFile::WriteReadingLine(*value);
    } else {
      // A line with no temperature in it keeps its number and its place, and is never shown or
      // stored as a believable value.
      CD::WriteText(kNotAReadingShown);
      ReadingFile::WriteNotAReadingLine();
    }
    // In the file before the next reading is awaited, however long that takes.
    ReadingFile::CommitReadingLines(platform::MonotonicMilliseconds());
    CD::CheckIoResult();
    if (value) CD::WriteText(use_fahrenheit ? " Deg F " : " Deg C ");
    else CD::WriteText(" not a reading ");
    WriteTimeOfDay();

    if (requested_count > 0 && reading_number == requested_count) EndCollection();
  }
}

}  // namespace livelog
