#include "plotlog/csv_drawn_file.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/console_dialogue.h"
#include "common/platform/files.h"
#include "common/reading_file.h"
#include "plotlog/csv_log_check.h"
#include "plotlog/csv_row_reader.h"
#include "plotlog/plot_columns.h"
#include "plotlog/reading_field.h"
#include "plotlog/reading_lines.h"

namespace plotlog {
namespace {

// The log read through one buffer in static storage, however long it is.
class CsvLogFile {
 public:
  explicit CsvLogFile(std::string_view name) : name_(name) {}

  // Every row to `take`, which returns false to stop. Empty when the whole log was read;
  // otherwise why not.
  template <class Take>
  std::string ForEachRow(Take&& take) {
    static std::array<std::byte, 1 << 16> buffer;
    const platform::OpenResult opened = platform::OpenFileForReading(name_);
    if (opened.error != 0) {
      return std::string("it cannot be opened") + (opened.reason != nullptr ? std::string(": ") + opened.reason : "");
    }
    CsvRowReader reader;
    std::string problem;
    for (bool more = true; more && problem.empty();) {
      const platform::TransferResult read = platform::ReadFile(opened.handle, buffer.data(), buffer.size());
      if (read.error != 0) {
        problem = "it cannot be read";
        break;
      }
      more = read.count != 0;
      for (std::size_t i = 0; i < read.count && problem.empty(); ++i) {
        problem = Step(reader, reader.Push(static_cast<char>(buffer[i])), take);
      }
      if (!more && problem.empty()) problem = Step(reader, reader.Finish(), take);
    }
    platform::CloseFile(opened.handle);
    return problem;
  }

 private:
  template <class Take>
  static std::string Step(const CsvRowReader& reader, CsvStep step, Take& take) {
    if (step == CsvStep::kError) return std::string(reader.error());
    if (step == CsvStep::kRow && !take(reader)) return "stop";
    return {};
  }

  std::string_view name_;
};

}  // namespace

ClockAxisInput PlaceReadingsByCsvTimes(common::ConsoleDialogue& console, const TypedName& name,
                                       const char* csv_path, std::int64_t line_count, ColumnEnvelope& envelope) {
  CsvLogFile log(csv_path);
  const std::string shown = std::string("the CSV log ") + csv_path;
  // 1. The log checked against the reading file as a whole, and the span of its times found.
  CsvLogCheck check;
  std::string problem = log.ForEachRow([&](const CsvRowReader& reader) {
    CsvLogCheck::Row row;
    return check.Take(reader, row);
  });
  if (problem == "stop" || (problem.empty() && !check.Finish(line_count))) problem = check.problem();
  if (!problem.empty()) console.exit_path.GiveUp("Can't draw by " + shown + ": " + problem);
  const ClockAxisInput clock{check.first_ms(), check.last_ms()};
  // 2. The log again beside the reading file: each line into the column of its time.
  static ReadingLines lines;
  if (!lines.Open(name.view(), false)) console.exit_path.CantOpenExit(name.view(), "");
  envelope.Start(line_count);
  CsvLogCheck again;
  common::ReadingFileReader::Field field;
  int previous_column = -1;
  problem = log.ForEachRow([&](const CsvRowReader& reader) {
    CsvLogCheck::Row row;
    if (!again.Take(reader, row)) return false;
    if (!row.is_line) return true;
    if (lines.NextField(field) != ReadingLines::Next::kLine) return false;
    const int column = ClockX(clock, row.time_ms) - kPlotLeft;
    // A disconnect shorter than a column has nothing to cut between.
    if (row.after_disconnect && column != previous_column) envelope.CutBefore(column);
    previous_column = column;
    const ParsedReading parsed = ParseDrawnField(field.view());
    if (parsed.error_position != 0) return envelope.AddBadLineAt(column);
    return envelope.AddReadingAt(column, parsed.value);
  });
  lines.Close();
  // A log that passed the check fails now only if it, or the reading file, changed meanwhile.
  if (problem == "stop" || (problem.empty() && (!again.Finish(line_count) || !envelope.Complete()))) {
    problem = again.problem().empty() ? "the reading file or the CSV log changed while they were read" : again.problem();
  }
  if (!problem.empty()) console.exit_path.GiveUp("Can't draw by " + shown + ": " + problem);
  return clock;
}

}  // namespace plotlog
