#include "plotlog/reading_loader.h"

#include <algorithm>
#include <array>
#include <span>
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

namespace {

// How far TakeLines came: the first line it did not take, and unless it took them all, what the
// lines said there.
struct TakenLines {
  std::int64_t next_line = 1;
  ReadingLines::Next next = ReadingLines::Next::kLine;
  std::int64_t bad_lines = 0;  // drawn lines that are not readings
};

// Lines `line` to `last` of the file from `lines`, which stand at line `line`: the drawn ones
// into the table (when there is one) and the envelope (when there is one), their faults
// reported. Lines are taken many at a time, short ones straight from the buffer; a batch never
// spans the start or the end of the selection, so each is drawn or passed over as a whole.
TakenLines TakeLines(ReadingLines& lines, std::int64_t line, std::int64_t last, const LineSelection& selection,
                     ReadingTable* table, ColumnEnvelope* envelope, common::ConsoleOutput* report) {
  constexpr std::size_t kBatch = 256;
  std::array<Reading, kBatch> values;
  std::array<bool, kBatch> bad;
  common::ReadingFileReader::Field field;
  TakenLines taken;
  while (line <= last) {
    const bool drawn = selection.Holds(line);
    std::int64_t stop = last + 1;
    if (drawn) {
      stop = std::min(stop, selection.first_line + selection.count);
    } else if (line < selection.first_line) {
      stop = std::min(stop, selection.first_line);
    }
    const auto most = static_cast<std::size_t>(std::min<std::int64_t>(kBatch, stop - line));
    const ShortLines quick =
        ConvertShortLines(lines.Buffered(), std::span<Reading>(values.data(), most), std::span<bool>(bad.data(), most));
    std::size_t count = quick.lines;
    std::size_t bad_lines = quick.bad_lines;
    if (count > 0) {
      lines.Skip(quick.bytes);
    } else {
      // A line the quick way does not take: long, at the end of the buffer or of the file.
      taken.next = lines.NextField(field);
      if (taken.next != ReadingLines::Next::kLine) break;
      const ParsedReading parsed = ParseDrawnField(field.view());
      values[0] = parsed.value;
      bad[0] = parsed.error_position != 0;
      count = 1;
      bad_lines = bad[0] ? 1 : 0;
    }
    if (drawn) {
      const std::int64_t first_entry = selection.IndexOf(line) + 1;
      const std::int64_t stored = table == nullptr ? 0 : std::min<std::int64_t>(static_cast<std::int64_t>(count),
                                                                               ReadingTable::kCapacity - first_entry + 1);
      for (std::int64_t k = 0; k < stored; ++k) {
        const auto entry = static_cast<std::size_t>(first_entry + k);
        table->entries[entry] = values[static_cast<std::size_t>(k)];
        table->bad[entry] = bad[static_cast<std::size_t>(k)];
      }
      taken.bad_lines += static_cast<std::int64_t>(bad_lines);
      if (report != nullptr && bad_lines > 0) {
        for (std::size_t k = 0; k < count; ++k) {
          if (!bad[k]) continue;
          report->WriteText("Error in data");
          report->WriteInteger(line + static_cast<std::int64_t>(k), 0);
          report->EndLine();
        }
      }
      if (envelope != nullptr) {
        envelope->AddLines(std::span<const Reading>(values.data(), count),
                           std::span<const bool>(bad.data(), bad_lines > 0 ? count : 0));
      }
    }
    line += static_cast<std::int64_t>(count);
  }
  taken.next_line = line;
  return taken;
}

}  // namespace

DrawnLines ReadDrawnLines(ReadingLines& lines, const LineSelection& selection, std::int64_t line_count,
                          bool growth_allowed, ReadingTable& table, ColumnEnvelope* envelope,
                          common::ConsoleOutput* report) {
  DrawnLines result;
  table = ReadingTable{};
  table.first_line = selection.first_line;
  table.count = selection.count;
  if (envelope != nullptr) envelope->Start(selection.count);
  // Past the counted lines the file has grown: that is known at once, and nothing more is read.
  const TakenLines taken = TakeLines(lines, 1, line_count, selection, &table, envelope, report);
  table.bad_count = taken.bad_lines;
  const std::int64_t line = taken.next_line;
  const ReadingLines::Next next = taken.next;
  if (next == ReadingLines::Next::kTooLong) {
    result.problem = TooLong(line);
    return result;
  }
  if (next == ReadingLines::Next::kFailed) {
    result.problem = "it cannot be read";
    result.error = lines.error();
    return result;
  }
  common::ReadingFileReader::Field field;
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
