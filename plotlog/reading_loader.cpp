#include "plotlog/reading_loader.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/graph_layout.h"
#include "plotlog/long_graph.h"
#include "plotlog/reading_lines.h"
#include "plotlog/reading_spool.h"

namespace plotlog {

namespace {

// The next line's field, or nothing at the end of the file. A line that never ends means the
// file is no reading file: the program ends there, whichever pass it is in.
bool NextField(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file, std::int64_t line,
               common::ReadingFileReader::Field& field) {
  const bool at_end = reading_file.ReadingFileAtEnd();
  console.errors.CheckIoResult();
  if (at_end) return false;
  field = reading_file.ReadReadingField();
  console.errors.CheckIoResult();
  if (field.too_long) {
    console.exit_path.GiveUp("This is not a reading file: line " + std::to_string(line) + " goes on for more than " +
                             std::to_string(common::kLongestReadingLine) + " characters.");
  }
  return true;
}

}  // namespace

std::int64_t LoadReadings(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file, ReadingTable& table,
                          const ReadingRange* range, ReadingSpool* spool) {
  const std::int64_t first = range != nullptr ? range->first : 1;
  const std::int64_t last = range != nullptr ? range->last : INT64_MAX;
  table.first_line = first;
  common::ReadingFileReader::Field field;
  std::int64_t line = 1;
  for (; NextField(console, reading_file, line, field); ++line) {
    if (spool != nullptr) spool->KeepLine(field.view());
    if (line < first || line > last) continue;
    const ParsedReading parsed = ParseReadingField(field.view());
    const std::int64_t entry = line - first + 1;
    if (entry <= ReadingTable::kCapacity) {
      table.entries[static_cast<std::size_t>(entry)] = parsed.value;
      table.bad[static_cast<std::size_t>(entry)] = parsed.error_position != 0;
    }
    if (parsed.error_position != 0) {
      ++table.bad_count;
      console.output.WriteText("Error in data");
      console.output.WriteInteger(line, 0);
      console.output.EndLine();
    }
  }
  return line - 1;
}

void GatherColumns(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file,
                   const LineSelection& selection, std::int64_t line_count, ColumnEnvelope& envelope,
                   std::string_view shown) {
  envelope.Start(selection.count);
  common::ReadingFileReader::Field field;
  std::int64_t line = 1;
  bool fits = true;
  // Past the counted lines the file has grown: that is known at once, and nothing more is read.
  for (; line <= line_count && NextField(console, reading_file, line, field); ++line) {
    if (!selection.Holds(line)) continue;
    const ParsedReading parsed = ParseReadingField(field.view());
    fits = parsed.error_position != 0 ? envelope.AddBadLine() : envelope.AddReading(parsed.value);
    if (!fits) break;
  }
  const bool grown = line > line_count && NextField(console, reading_file, line, field);
  if (line - 1 != line_count || grown || !fits || !envelope.Complete()) {
    console.exit_path.GiveUp(std::string(shown) + " changed while it was read: " + std::to_string(line_count) +
                             " lines when it was counted, " + (grown ? "more" : std::to_string(line - 1)) +
                             " when it was read again");
  }
}

std::string ReloadReadings(ReadingLines& lines, std::string_view name, const ReadingRange* range, GraphStyle style,
                           ReadingTable& table, ColumnEnvelope& envelope, bool& long_graph) {
  table = ReadingTable{};
  long_graph = false;
  const std::int64_t first = range != nullptr ? range->first : 1;
  const std::int64_t last = range != nullptr ? range->last : INT64_MAX;
  table.first_line = first;
  if (!lines.Open(name, true)) return "it cannot be opened";
  common::ReadingFileReader::Field field;
  std::int64_t line = 1;
  ReadingLines::Next next;
  for (; (next = lines.NextField(field)) == ReadingLines::Next::kLine; ++line) {
    if (line < first || line > last) continue;
    const ParsedReading parsed = ParseReadingField(field.view());
    const std::int64_t entry = line - first + 1;
    if (entry <= ReadingTable::kCapacity) {
      table.entries[static_cast<std::size_t>(entry)] = parsed.value;
      table.bad[static_cast<std::size_t>(entry)] = parsed.error_position != 0;
    }
    if (parsed.error_position != 0) ++table.bad_count;
  }
  if (next != ReadingLines::Next::kEnd) return "it cannot be read";
  const std::int64_t line_count = line - 1;
  const LineSelectionResult selected = SelectLines(range, line_count);
  if (!selected.error.empty()) return std::string(selected.error);
  table.count = selected.selection.count;
  FindReadingRange(table, style);
  if (table.count <= kMaxGraphReadings) {
    if (style == GraphStyle::kTrueValueAxis && table.bad_count == table.count) return "no readings";
    if (!GraphArithmeticFits(GraphInputOf(table, GraphQuestions{}, style))) return "readings too large to draw";
    return {};
  }
  if (style == GraphStyle::kClassic) return "too many readings for --classic";
  if (!lines.Open(name, true)) return "it cannot be opened";
  envelope.Start(selected.selection.count);
  for (line = 1; line <= line_count && (next = lines.NextField(field)) == ReadingLines::Next::kLine; ++line) {
    if (!selected.selection.Holds(line)) continue;
    const ParsedReading parsed = ParseReadingField(field.view());
    if (parsed.error_position != 0 ? !envelope.AddBadLine() : !envelope.AddReading(parsed.value)) break;
  }
  lines.Close();
  const LongGraphInput input{&envelope, GraphQuestions{}, 1};
  if (!envelope.Complete()) return "it changed while it was read";
  if (!LongGraphFits(input)) return "readings too large to draw";
  long_graph = true;
  return {};
}

void FindReadingRange(ReadingTable& table, GraphStyle style) {
  const bool skip_bad = style == GraphStyle::kTrueValueAxis;
  const std::int64_t stored = table.count < ReadingTable::kCapacity ? table.count : ReadingTable::kCapacity;
  // The classic range starts from entry 1 whatever it holds; the true one from the first reading.
  std::int64_t first = 1;
  while (skip_bad && first <= stored && table.bad[static_cast<std::size_t>(first)]) ++first;
  if (first > stored) first = skip_bad ? 0 : 1;
  table.high = table.low = table.entries[static_cast<std::size_t>(first)];
  for (std::int64_t k = first + 1; k <= stored; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (skip_bad && table.bad[at]) continue;
    if (table.entries[at] > table.high) table.high = table.entries[at];
    if (table.entries[at] < table.low) table.low = table.entries[at];
  }
}

}  // namespace plotlog
