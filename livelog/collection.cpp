#include "livelog/collection.h"

#include <array>
#include <optional>
#include <string_view>

#include "common/console_dialogue.h"
#include "common/csv_log.h"
#include "common/integer_answer.h"
#include "common/platform/clock.h"
#include "common/reading_file.h"
#include "livelog/reading_collector.h"
#include "serial/com_receiver.h"

namespace livelog {

namespace {

constexpr std::string_view kNotAReadingShown = "  ----";

enum class LineOutcome { kLine, kEnd, kGone };

// Takes received bytes up to a line feed. kEnd when a key was found waiting while no received
// byte was, kGone when the device went away: the line being received is then dropped (a logger
// plugged in again sends it whole).
LineOutcome CollectReadingText(serial::ComReceiver& receiver, ReadingTextCollector& reading_text) {
  for (;;) {
    while (!receiver.ComDataReady()) {
      const serial::ComReceiver::WaitOutcome woke = receiver.WaitForByteOrKey();
      if (woke == serial::ComReceiver::WaitOutcome::kGone) return LineOutcome::kGone;
      if (woke != serial::ComReceiver::WaitOutcome::kByte) return LineOutcome::kEnd;
    }
    if (reading_text.Feed(receiver.ComReadByte())) return LineOutcome::kLine;
  }
}

// A console line's pieces gathered and written at once: on a terminal every write is a trip
// through the kernel's terminal layer, and a dozen of them for each reading cost more than all
// the rest of its work. Room for the longest piece (a 64-bit number and a reading, or the time).
class ConsolePiece {
 public:
  ConsolePiece& operator<<(std::string_view text) {
    const std::size_t room = chars_.size() - length_;
    const std::size_t taken = text.size() < room ? text.size() : room;
    text.copy(chars_.data() + length_, taken);
    length_ += taken;
    return *this;
  }
  std::string_view view() const { return {chars_.data(), length_}; }

 private:
  std::array<char, 96> chars_{};
  std::size_t length_ = 0;
};

// "time: h:m:s:hh" and the line's end.
void AddTimeOfDay(ConsolePiece& line) {
  const platform::TimeOfDay now = platform::ReadClock();
  line << "time: " << FormatInteger(now.hour, 0).view() << ":" << FormatInteger(now.minute, 0).view()
       << ":" << FormatInteger(now.second, 0).view() << ":"
       << FormatInteger(now.hundredths, 0).view() << "\r\n";
}

void WriteTimeOfDay(common::ConsoleOutput& output) {
  ConsolePiece line;
  AddTimeOfDay(line);
  output.WriteText(line.view());
}

// The CSV log's failures end the program as the reading file's do.
void WriteCsvRow(common::ConsoleDialogue& console, csv_log::CsvLogFile& csv, const csv_log::CsvRow& row) {
  if (!csv.is_open()) return;
  csv.Write(row, platform::MonotonicMilliseconds());
  if (csv.failure() != 0) console.errors.SetPendingError(csv.failure());
}

[[noreturn]] void EndCollection(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file,
                                csv_log::CsvLogFile& csv) {
  reading_file.CloseReadingFile();
  console.errors.CheckIoResult();
  if (csv.is_open() && csv.Close() != 0) console.errors.SetPendingError(csv.failure());
  console.errors.CheckIoResult();
  console.exit_path.EndProgram(common::kExitOrderly);
}

// The device went away: said once with the time, everything so far put on the disk, and the
// wait for it to come back; it is back, opened again, and said so. False when a key or the
// break key ended the wait.
bool WaitForDevice(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                   common::ReadingFileWriter& reading_file, csv_log::CsvLogFile& csv) {
  common::ConsoleOutput& output = console.output;
  output.WriteText("Serial port ");
  output.WriteText(receiver.PortPath());
  output.WriteText(" was disconnected, waiting for it to come back; ");
  WriteTimeOfDay(output);
  WriteCsvRow(console, csv, csv_log::LiveEventRow(0, platform::WallClockNow(), csv_log::LiveEvent::kDisconnected));
  reading_file.SyncReadingFile(platform::MonotonicMilliseconds());
  if (csv.is_open()) csv.Sync();
  console.errors.CheckIoResult();
  if (!receiver.WaitForReturn()) return false;
  output.WriteText("Serial port ");
  output.WriteText(receiver.PortPath());
  output.WriteText(" is back, collecting again; ");
  WriteTimeOfDay(output);
  WriteCsvRow(console, csv, csv_log::LiveEventRow(0, platform::WallClockNow(), csv_log::LiveEvent::kReconnected));
  console.errors.CheckIoResult();
  return true;
}

}  // namespace

void CollectReadings(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                     common::ReadingFileWriter& reading_file, csv_log::CsvLogFile& csv,
                     const CollectionSettings& settings) {
  common::ConsoleOutput& output = console.output;
  const bool use_fahrenheit = settings.use_fahrenheit;
  const csv_log::Unit unit = use_fahrenheit ? csv_log::Unit::kFahrenheit : csv_log::Unit::kCelsius;
  receiver.SetWaitWhenGone(settings.reconnect);
  ReadingTextCollector reading_text;
  // Counted in 64 bits: the numbers shown never wrap, and a count of 0 or less never ends.
  std::int64_t reading_number = 1;
  for (;;) {
    reading_text.Clear();
    const LineOutcome got = CollectReadingText(receiver, reading_text);
    if (got == LineOutcome::kEnd) EndCollection(console, reading_file, csv);
    if (got == LineOutcome::kGone) {
      // The number stays: the line cut short by the pull comes again whole.
      if (!WaitForDevice(console, receiver, reading_file, csv)) EndCollection(console, reading_file, csv);
      continue;
    }
    std::optional<Reading> value = ParseReadingText(reading_text.text());
    if (value && use_fahrenheit) value = CelsiusToFahrenheit(*value);

    // The reading is handed to the file before it is shown, so that a break acted on as it is
    // shown still saves it; it is committed after, and the rest of the line shown after that:
    // a failure to save it is told under the reading.
    ConsolePiece shown;
    shown << FormatInteger(reading_number, 5).view() << " -";
    const platform::WallClock now = platform::WallClockNow();
    if (value) {
      const ReadingText text = FormatReading(*value);
      shown << text.view();
      reading_file.WriteReadingLine(*value);
      output.WriteText(shown.view());
      WriteCsvRow(console, csv, csv_log::LiveReadingRow(reading_number, now, text.view(), unit));
    } else {
      // A line with no temperature in it keeps its number and its place, and is never shown or
      // stored as a believable value.
      shown << kNotAReadingShown;
      reading_file.WriteNotAReadingLine();
      output.WriteText(shown.view());
      WriteCsvRow(console, csv, csv_log::LiveEventRow(reading_number, now, csv_log::LiveEvent::kNotAReading));
    }
    // In the file before the next reading is awaited, however long that takes.
    reading_file.CommitReadingLines(platform::MonotonicMilliseconds());
    console.errors.CheckIoResult();
    ConsolePiece rest;
    rest << (!value ? " not a reading " : use_fahrenheit ? " Deg F " : " Deg C ");
    AddTimeOfDay(rest);
    output.WriteText(rest.view());

    if (settings.requested_count > 0 && reading_number == settings.requested_count) {
      EndCollection(console, reading_file, csv);
    }
    ++reading_number;
  }
}

}  // namespace livelog
