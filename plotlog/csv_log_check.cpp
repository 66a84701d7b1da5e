/*
 * Checks the CSV log one row at a time. The first row must be the header exactly. Each later row
 * is either a numbered line of the reading file or an unnumbered disconnect or reconnect. Numbers
 * must count up from 1 and their times must not go back. Take fills in a Row for each line, and
 * Finish, after the last row, compares the number of lines with the reading file's. Every failure
 * goes through Fail, which keeps the message in problem_ and returns false so a caller can return
 * it as it is.
 */
#include "plotlog/csv_log_check.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace plotlog {
namespace {

// Indices of the fields in row order; kFieldCount, 5, is the number of fields every row must have,
// the header included.
enum Field : std::size_t { kNumber, kTime, kValue, kUnit, kEvent, kFieldCount };

constexpr std::string_view kHeader[kFieldCount] = {"number", "time", "value", "unit", "event"};

}  // namespace

bool CsvLogCheck::Fail(std::string why) {
  problem_ = std::move(why);
  return false;
}

// The message is made only when a row fails: a row that passes allocates nothing.
bool CsvLogCheck::FailRow(std::string_view why) {
  // rows_ counts the header as row 1, so the first data row is reported as row 2.
  return Fail("row " + std::to_string(rows_) + " of the CSV log " + std::string(why));
}

bool CsvLogCheck::Take(const CsvRowReader& reader, Row& row) {
  row = Row{};
  ++rows_;
  // The count is checked before any field is read.
  if (reader.field_count() != kFieldCount) {
    return FailRow("does not have the 5 fields of livelog's log (number,time,value,unit,event)");
  }
  if (rows_ == 1) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (reader.field(i) != kHeader[i]) return Fail("this is not livelog's CSV log: its first row is not number,time,value,unit,event");
    }
    return true;
  }
  const std::optional<CsvTime> time = ParseCsvTime(reader.field(kTime));
  if (!time) return FailRow("has no time that can be read");
  // The offset comes from the first row after the header whose time can be read, whether it is a
  // line or an event. Each later row's own offset is ignored, so every time sits on one local
  // scale.
  if (!have_offset_) {
    have_offset_ = true;
    offset_ms_ = std::int64_t{time->offset_minutes} * 60'000;
  }
  // With an offset of +01:00, 3,600,000 ms is added to the instant.
  const std::int64_t local_ms = time->instant_ms + offset_ms_;
  const std::string_view number = reader.field(kNumber);
  const std::string_view event = reader.field(kEvent);
  // Only a disconnect is remembered, to mark the next line; a reconnect changes nothing.
  if (number.empty()) {
    // A disconnect or reconnect is no line of the reading file.
    if (event == "disconnected") {
      disconnected_ = true;
    } else if (event != "reconnected") {
      return FailRow("has no number and is no disconnect or reconnect");
    }
    return true;
  }
  std::int64_t value = 0;
  // The whole field must be digits of an int64; "12x" fails because from_chars stops before its
  // end.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc{} || end != number.data() + number.size()) return FailRow("has no number that can be read");
  // A skipped or repeated number fails here.
  if (value != next_number_) {
    return FailRow("is for line " + std::string(number) + " where line " + std::to_string(next_number_) +
                   " was due: the log is missing rows or is not this reading file's");
  }
  // An equal time passes; only a strictly earlier one fails. The first line has nothing to compare
  // with.
  if (next_number_ > 1 && local_ms < last_ms_) return FailRow("has a time before the line before it");
  if (next_number_ == 1) first_ms_ = local_ms;
  last_ms_ = local_ms;
  ++next_number_;
  row.is_line = true;
  row.time_ms = local_ms;
  // Any number of disconnects before a line mark only that line, since the flag is cleared here.
  row.after_disconnect = disconnected_;
  disconnected_ = false;
  return true;
}

bool CsvLogCheck::Finish(std::int64_t line_count) {
  // A log holding only the header passes this check and goes on to the count with 0 lines.
  if (rows_ == 0) return Fail("the CSV log is empty");
  if (lines() != line_count) {
    return Fail("the CSV log has rows for " + std::to_string(lines()) + " lines, the reading file has " +
                std::to_string(line_count));
  }
  return true;
}

}  // namespace plotlog
