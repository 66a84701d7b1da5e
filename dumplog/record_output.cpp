#include "dumplog/record_output.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace dumplog {

namespace CD = ConsoleDialogue;

void WriteRecords(const DumpBuffer& buffer, std::uint16_t count, bool use_fahrenheit) {
  for (std::uint32_t offset = 0; offset < count; offset += 4) {
    CD::WriteInteger(offset / 4, 5);
    CD::WriteText(" -");
    const std::optional<Reading> celsius = DecodeRecord(RecordAt(buffer, offset));
    if (!celsius) {
      // A record without a denominator has no temperature: nothing is invented for the file, but
      // the record keeps its place, since a reading's place in the file is its time.
      CD::WriteText(" no temperature (bad record)");
      ReadingFile::WriteNotAReadingLine();
      CD::CheckIoResult();
      CD::EndLine();
      continue;
    }
    const Reading value = use_fahrenheit ? CelsiusToFahrenheit(*celsius) : *celsius;
    CD::WriteText(FormatReading(value).view());
    ReadingFile::WriteReadingLine(value);
    CD::CheckIoResult();
    CD::WriteText(use_fahrenheit ? " Deg F" : " Deg C");
    CD::EndLine();
  }
  ReadingFile::CloseReadingFile();
  CD::CheckIoResult();
  CD::EndProgram(CD::kExitOrderly);
}

}  // namespace dumplog
