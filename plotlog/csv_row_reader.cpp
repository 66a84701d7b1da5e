/*
 * Reads CSV bytes with a state machine: a field start, unquoted text, quoted text, or a quote
 * inside quoted text. Field bytes go into text_, and starts_ records where each field ends. A row
 * end returns kRow, and the fields stay readable until the next Push clears them. Any fault sets
 * kFailed, after which every call returns kError.
 */
#include "plotlog/csv_row_reader.h"

namespace plotlog {

std::string_view CsvRowReader::field(std::size_t index) const {
  if (index >= field_count_) return {};
  // EndField has written both bounds of each ended field.
  return {text_.data() + starts_[index], starts_[index + 1] - starts_[index]};
}

CsvStep CsvRowReader::Fail(std::string_view why) {
  state_ = State::kFailed;
  error_ = why;
  return CsvStep::kError;
}

CsvStep CsvRowReader::Append(char c) {
  // The capacity counts field bytes only; separators and enclosing quotes are not stored.
  if (length_ == kRowCapacity) return Fail("a row is longer than a log's row can be");
  text_[length_++] = c;
  return CsvStep::kMore;
}

CsvStep CsvRowReader::EndField() {
  // starts_ has kMaxFields + 1 slots, so a ninth field is refused.
  if (field_count_ == kMaxFields) return Fail("a row has more fields than a log's row has");
  starts_[++field_count_] = length_;
  state_ = State::kFieldStart;
  return CsvStep::kMore;
}

CsvStep CsvRowReader::EndRow() {
  if (EndField() == CsvStep::kError) return CsvStep::kError;
  row_complete_ = true;
  row_begun_ = false;
  return CsvStep::kRow;
}

CsvStep CsvRowReader::Push(char c) {
  if (state_ == State::kFailed) return CsvStep::kError;
  // The reset waits until the next byte, so that the fields of a row stay readable after kRow.
  if (row_complete_) {
    // The previous row's fields were readable until now.
    row_complete_ = false;
    length_ = 0;
    field_count_ = 0;
    starts_[0] = 0;
  }
  // The LF after a CR is swallowed, so CR LF ends one row rather than also giving an empty one.
  if (skip_line_feed_) {
    skip_line_feed_ = false;
    if (c == '\n') return CsvStep::kMore;
  }
  row_begun_ = true;
  switch (state_) {
    case State::kFieldStart:
      if (c == '"') {
        state_ = State::kQuoted;
        return CsvStep::kMore;
      }
      state_ = State::kUnquoted;
      [[fallthrough]];
    case State::kUnquoted:
      if (c == ',') return EndField();
      if (c == '\r' || c == '\n') {
        skip_line_feed_ = c == '\r';
        return EndRow();
      }
      if (c == '"') return Fail("a double quote stands inside a field that is not quoted");
      return Append(c);
    case State::kQuoted:
      if (c == '"') {
        state_ = State::kQuoteInQuoted;
        return CsvStep::kMore;
      }
      return Append(c);
    case State::kQuoteInQuoted:
      // A doubled quote "" inside a quoted field stores one quote.
      if (c == '"') {
        state_ = State::kQuoted;
        return Append('"');
      }
      if (c == ',') return EndField();
      if (c == '\r' || c == '\n') {
        skip_line_feed_ = c == '\r';
        return EndRow();
      }
      return Fail("a quoted field goes on after its closing quote");
    case State::kFailed:
      break;
  }
  return CsvStep::kError;
}

CsvStep CsvRowReader::Finish() {
  if (state_ == State::kFailed) return CsvStep::kError;
  if (state_ == State::kQuoted) return Fail("the file ends inside a quoted field");
  // A file ending in a line end gives no extra empty row.
  if (!row_begun_ || row_complete_) return CsvStep::kMore;
  return EndRow();
}

}  // namespace plotlog
