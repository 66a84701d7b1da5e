#include "plotlog/reading_loader.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace plotlog {

void LoadReadings(ReadingTable& table) {
  std::int32_t line = 1;
  for (;;) {
    const bool at_end = ReadingFile::ReadingFileAtEnd();
    ConsoleDialogue::CheckIoResult();
    if (at_end) break;
    const ReadingFile::Field field = ReadingFile::ReadReadingField();
    ConsoleDialogue::CheckIoResult();
    if (field.too_long) {
      ConsoleDialogue::GiveUp("This is not a reading file: line " + std::to_string(line) +
                              " goes on for more than " + std::to_string(ReadingFile::kLongestLine) +
                              " characters.");
    }
    const ParsedReading parsed = ParseReadingField(field.view());
    if (line <= ReadingTable::kCapacity) {
      table.entries[line] = parsed.value;
      table.bad[line] = parsed.error_position != 0;
    }
    if (parsed.error_position != 0) {
      ++table.bad_count;
      ConsoleDialogue::WriteText("Error in data");
      ConsoleDialogue::WriteInteger(line, 0);
      ConsoleDialogue::EndLine();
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
