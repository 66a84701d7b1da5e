#include "plotlog/reading_loader.h"

#include <string>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/graph_layout.h"
#include "plotlog/long_graph.h"
#include "plotlog/reading_field.h"
#include "plotlog/reading_lines.h"

namespace plotlog {

namespace {

std::string TooLong(std::int64_t line) {
  return "This is not a reading file: line " + std::to_string(line) + " goes on for more than " +
         std::to_string(common::kLongestReadingLine) + " characters.";
}

}  // namespace

std::int64_t CountReadingLines(common::ConsoleDialogue& console, ReadingLines& lines, ReadingSpool* spool) {
  const ReadingLines::Count count = lines.CountLines(spool);
  if (count.too_long_line != 0) console.exit_path.GiveUp(TooLong(count.too_long_line));
  console.errors.SetPendingError(count.error);
  console.errors.CheckIoResult();
  return count.lines;
}

DrawnLines ReadDrawnLines(ReadingLines& lines, const LineSelection& selection, std::int64_t line_count,
                          bool growth_allowed, ReadingTable& table, ColumnEnvelope* envelope,
                          common::ConsoleOutput* report) {
  DrawnLines result;
  table = ReadingTable{};
  table.first_line = selection.first_line;
  table.count = selection.count;
  if (envelope != nullptr) envelope->Start(selection.count);
  common::ReadingFileReader::Field field;
  std::int64_t line = 1;
  ReadingLines::Next next = ReadingLines::Next::kEnd;
  // Past the counted lines the file has grown: that is known at once, and nothing more is read.
  for (; line <= line_count && (next = lines.NextField(field)) == ReadingLines::Next::kLine; ++line) {
    if (!selection.Holds(line)) continue;
    const ParsedReading parsed = ParseDrawnField(field.view());
    const bool bad = parsed.error_position != 0;
    const std::int64_t entry = selection.IndexOf(line) + 1;
    if (entry <= ReadingTable::kCapacity) {
      table.entries[static_cast<std::size_t>(entry)] = parsed.value;
      table.bad[static_cast<std::size_t>(entry)] = bad;
    }
    if (bad) {
      ++table.bad_count;
      if (report != nullptr) {
        report->WriteText("Error in data");
        report->WriteInteger(line, 0);
        report->EndLine();
      }
    }
    if (envelope != nullptr) {
      if (bad) {
        envelope->AddBadLine();
      } else {
        envelope->AddReading(parsed.value);
      }
    }
  }
  if (next == ReadingLines::Next::kTooLong) {
    result.problem = TooLong(line);
    return result;
  }
  if (next == ReadingLines::Next::kFailed) {
    result.problem = "it cannot be read";
    result.error = lines.error();
    return result;
  }
  const bool grown = !growth_allowed && line > line_count && lines.NextField(field) == ReadingLines::Next::kLine;
  lines.Close();
  if (line - 1 != line_count || grown || (envelope != nullptr && !envelope->Complete())) {
    result.changed = true;
    result.problem = "changed while it was read: " + std::to_string(line_count) + " lines when it was counted, " +
                     (grown ? std::string("more") : std::to_string(line - 1)) + " when it was read again";
  }
  return result;
}

std::string ReloadReadings(ReadingLines& lines, std::string_view name, const ReadingRange* range, GraphStyle style,
                           ReadingTable& table, ColumnEnvelope& envelope, bool& long_graph) {
  long_graph = false;
  if (!lines.Open(name, true)) return "it cannot be opened";
  const ReadingLines::Count count = lines.CountLines(nullptr);
  if (count.too_long_line != 0 || count.error != 0) return "it cannot be read";
  const LineSelectionResult selected = SelectLines(range, count.lines);
  if (!selected.error.empty()) return std::string(selected.error);
  const bool is_long = selected.selection.count > kMaxGraphReadings;
  if (is_long && style == GraphStyle::kClassic) return "too many readings for --classic";
  if (!lines.Open(name, true)) return "it cannot be opened";
  const DrawnLines drawn =
      ReadDrawnLines(lines, selected.selection, count.lines, true, table, is_long ? &envelope : nullptr, nullptr);
  if (!drawn.problem.empty()) return drawn.problem;
  FindReadingRange(table, style);
  if (!is_long) {
    if (style == GraphStyle::kTrueValueAxis && table.bad_count == table.count) return "no readings";
    if (!GraphArithmeticFits(GraphInputOf(table, GraphQuestions{}, style))) return "readings too large to draw";
    return {};
  }
  if (!LongGraphFits(LongGraphInput{&envelope, GraphQuestions{}, 1})) return "readings too large to draw";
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
