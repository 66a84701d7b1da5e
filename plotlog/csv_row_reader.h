// A streaming reader of comma-separated rows (RFC 4180): fields split at commas, a field in
// double quotes may hold commas, line ends and doubled quotes, and a row ends at CR LF, LF or
// CR. Bytes are pushed one at a time, from any source, into one fixed buffer: nothing is
// allocated and the memory used does not depend on how long the file is. No I/O.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace plotlog {

enum class CsvStep {
  kMore,   // the row goes on
  kRow,    // a row is complete: its fields can be read until the next push
  kError,  // the text is not well-formed CSV; error() says why, and the reader stays failed
};

class CsvRowReader {
 public:
  // Room for the longest row a log holds (csv_log::CsvRow::kCapacity) and its fields.
  static constexpr std::size_t kRowCapacity = 1024;
  static constexpr std::size_t kMaxFields = 8;

  CsvStep Push(char c);
  // The input has ended: a last row without its line end is complete here; a quote left open
  // is an error. kMore when nothing was left.
  CsvStep Finish();

  std::size_t field_count() const { return field_count_; }
  // An empty view for a field past the row's last.
  std::string_view field(std::size_t index) const;
  std::string_view error() const { return error_; }

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted, kFailed };

  CsvStep Fail(std::string_view why);
  CsvStep EndField();
  CsvStep EndRow();
  CsvStep Append(char c);

  std::array<char, kRowCapacity> text_{};
  std::array<std::size_t, kMaxFields + 1> starts_{};  // field i is text_[starts_[i], starts_[i + 1])
  std::size_t length_ = 0;
  std::size_t field_count_ = 0;  // fields ended in the row being read, or in the row complete
  State state_ = State::kFieldStart;
  bool row_complete_ = false;
  bool row_begun_ = false;      // some byte of the current row has been read
  bool skip_line_feed_ = false;  // a CR ended the row: an LF straight after it belongs to it
  std::string_view error_;
};

}  // namespace plotlog
