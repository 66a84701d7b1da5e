// The rows of livelog's CSV log (number,time,value,unit,event) as plotlog --csv takes them to
// put the readings of the reading file beside it at their clock times: row number N is line N of
// the reading file. Rows are checked as they come, one at a time, with nothing kept but the
// times of the first and last line: the first pass finds the span of the axis and refuses a log
// that does not belong to the reading file, the second gives each line its time. No I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotlog/csv_row_reader.h"
#include "plotlog/csv_time.h"

namespace plotlog {

class CsvLogCheck {
 public:
  // What a row came to: a line of the reading file with its time, or no line.
  struct Row {
    bool is_line = false;
    std::int64_t time_ms = 0;  // local time of the first line's offset (ClockAxisInput)
    bool after_disconnect = false;  // a disconnect came between this line and the line before it
  };

  // The row `reader` has just completed. False when the log cannot be the reading file's:
  // problem() says why, in words for one line.
  bool Take(const CsvRowReader& reader, Row& row);
  // At the end of the log: false when its lines are not `line_count` (the reading file's).
  bool Finish(std::int64_t line_count);

  const std::string& problem() const { return problem_; }
  std::int64_t lines() const { return next_number_ - 1; }
  std::int64_t first_ms() const { return first_ms_; }
  std::int64_t last_ms() const { return last_ms_; }

 private:
  bool Fail(std::string why);
  bool FailRow(std::string_view why);

  std::int64_t rows_ = 0;
  std::int64_t next_number_ = 1;
  bool have_offset_ = false;
  std::int64_t offset_ms_ = 0;
  std::int64_t first_ms_ = 0;
  std::int64_t last_ms_ = 0;
  bool disconnected_ = false;
  std::string problem_;
};

}  // namespace plotlog
