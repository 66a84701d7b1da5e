#include "plotlog/reading_loader.h"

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
    const ParsedReading parsed = ParseReadingField(field.view());
    if (line <= ReadingTable::kCapacity) table.entries[line] = parsed.value;
    if (parsed.error_position != 0) {
      ConsoleDialogue::WriteText("Error in data");
      ConsoleDialogue::WriteInteger(line, 0);
      ConsoleDialogue::EndLine();
    }
    ++line;
  }
  table.count = line - 1;
}

void FindReadingRange(ReadingTable& table) {
  table.high = table.low = table.entries[1];
  const std::int32_t stored = table.count < ReadingTable::kCapacity ? table.count : ReadingTable::kCapacity;
  for (std::int32_t k = 2; k <= stored; ++k) {
    if (table.entries[k] > table.high) table.high = table.entries[k];
    if (table.entries[k] < table.low) table.low = table.entries[k];
  }
}

}  // namespace plotlog
