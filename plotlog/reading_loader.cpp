#include "plotlog/reading_loader.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace plotlog {

void LoadReadings(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file, ReadingTable& table) {
  std::int32_t line = 1;
  for (;;) {
    const bool at_end = reading_file.ReadingFileAtEnd();
    console.errors.CheckIoResult();
    if (at_end) break;
    const common::ReadingFileReader::Field field = reading_file.ReadReadingField();
    console.errors.CheckIoResult();
    if (field.too_long) {
      console.exit_path.GiveUp("This is not a reading file: line " + std::to_string(line) + " goes on for more than " +
                               std::to_string(common::kLongestReadingLine) + " characters.");
    }
    const ParsedReading parsed = ParseReadingField(field.view());
    if (line <= ReadingTable::kCapacity) {
      table.entries[line] = parsed.value;
      table.bad[line] = parsed.error_position != 0;
    }
    if (parsed.error_position != 0) {
      ++table.bad_count;
      console.output.WriteText("Error in data");
      console.output.WriteInteger(line, 0);
      console.output.EndLine();
    }
    ++line;
  }
  table.count = line - 1;
}

void FindReadingRange(ReadingTable& table, GraphStyle style) {
  const bool skip_bad = style == GraphStyle::kTrueValueAxis;
  const std::int32_t stored = table.count < ReadingTable::kCapacity ? table.count : ReadingTable::kCapacity;
  // The classic range starts from entry 1 whatever it holds; the true one from the first reading.
  std::int32_t first = 1;
  while (skip_bad && first <= stored && table.bad[first]) ++first;
  if (first > stored) first = skip_bad ? 0 : 1;
  table.high = table.low = table.entries[first];
  for (std::int32_t k = first + 1; k <= stored; ++k) {
    if (skip_bad && table.bad[k]) continue;
    if (table.entries[k] > table.high) table.high = table.entries[k];
    if (table.entries[k] < table.low) table.low = table.entries[k];
  }
}

}  // namespace plotlog
