#include "dumplog/record_output.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace dumplog {

void WriteRecords(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file,
                  const DumpBuffer& buffer, std::uint16_t count, bool use_fahrenheit) {
  common::ConsoleOutput& output = console.output;
  for (std::uint32_t offset = 0; offset < count; offset += 4) {
    output.WriteInteger(offset / 4, 5);
    output.WriteText(" -");
    const std::optional<Reading> celsius = DecodeRecord(RecordAt(buffer, offset));
    if (!celsius) {
      // A record without a denominator has no temperature: nothing is invented for the file, but
      // the record keeps its place, since a reading's place in the file is its time.
      output.WriteText(" no temperature (bad record)");
      reading_file.WriteNotAReadingLine();
      console.errors.CheckIoResult();
      output.EndLine();
      continue;
    }
    const Reading value = use_fahrenheit ? CelsiusToFahrenheit(*celsius) : *celsius;
    output.WriteText(FormatReading(value).view());
    reading_file.WriteReadingLine(value);
    console.errors.CheckIoResult();
    output.WriteText(use_fahrenheit ? " Deg F" : " Deg C");
    output.EndLine();
  }
  reading_file.CloseReadingFile();
  console.errors.CheckIoResult();
  console.exit_path.EndProgram(common::kExitOrderly);
}

}  // namespace dumplog
