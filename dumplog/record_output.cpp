#include "dumplog/record_output.h"

#include "common/console_dialogue.h"
#include "common/csv_log.h"
#include "common/reading_file.h"

namespace dumplog {

namespace {

// The CSV log's failures end the program as the reading file's do.
void WriteCsvRow(common::ConsoleDialogue& console, csv_log::CsvLogFile& csv, const csv_log::CsvRow& row) {
  csv.Write(row, platform::MonotonicMilliseconds());
  if (csv.failure() != 0) console.errors.SetPendingError(csv.failure());
  console.errors.CheckIoResult();
}

void WriteCsvRecord(common::ConsoleDialogue& console, csv_log::CsvLogFile& csv, const std::optional<RecordTimes>& times,
                    std::int64_t number, std::int64_t records, std::string_view value, csv_log::Unit unit) {
  if (!csv.is_open()) return;
  if (!times) {
    WriteCsvRow(console, csv, csv_log::DumpRow(number, value, unit));
    return;
  }
  const std::int64_t when = csv_log::RecordMilliseconds(times->last_record, times->interval, records, number);
  WriteCsvRow(console, csv, csv_log::DumpRow(number, platform::WallClockAt(when), value, unit));
}

}  // namespace

void WriteRecords(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file, csv_log::CsvLogFile& csv,
                  std::optional<RecordTimes> times, const DumpBuffer& buffer, std::uint16_t count,
                  bool use_fahrenheit) {
  common::ConsoleOutput& output = console.output;
  const csv_log::Unit unit = use_fahrenheit ? csv_log::Unit::kFahrenheit : csv_log::Unit::kCelsius;
  // The CSV log numbers the records as the reading file's lines, from 1.
  const std::int64_t records = (std::int64_t{count} + 3) / 4;
  for (std::uint32_t offset = 0; offset < count; offset += 4) {
    const std::int64_t number = offset / 4 + 1;
    output.WriteInteger(offset / 4, 5);
    output.WriteText(" -");
    const std::optional<Reading> celsius = DecodeRecord(RecordAt(buffer, offset));
    if (!celsius) {
      // A record without a denominator has no temperature: nothing is invented for the file, but
      // the record keeps its place, since a reading's place in the file is its time.
      // Handed to the file before it is shown: a break acted on as it is shown still saves it.
      reading_file.WriteNotAReadingLine();
      output.WriteText(" no temperature (bad record)");
      console.errors.CheckIoResult();
      WriteCsvRecord(console, csv, times, number, records, {}, unit);
      output.EndLine();
      continue;
    }
    const Reading value = use_fahrenheit ? CelsiusToFahrenheit(*celsius) : *celsius;
    const ReadingText text = FormatReading(value);
    reading_file.WriteReadingLine(value);
    output.WriteText(text.view());
    console.errors.CheckIoResult();
    WriteCsvRecord(console, csv, times, number, records, text.view(), unit);
    output.WriteText(use_fahrenheit ? " Deg F" : " Deg C");
    output.EndLine();
  }
  reading_file.CloseReadingFile();
  console.errors.CheckIoResult();
  if (csv.is_open() && csv.Close() != 0) console.errors.SetPendingError(csv.failure());
  console.errors.CheckIoResult();
  console.exit_path.EndProgram(common::kExitOrderly);
}

}  // namespace dumplog
