// The readings of a file too long to draw one per pixel column, gathered as they are read: for
// each of the plot's 600 columns the lowest and the highest reading that falls in it. Reading j
// of n (from 0) belongs to column j x 600 div n, so each column covers an equal share of the
// file. A column whose lines are all not readings has no reading: the graph leaves a gap there.
//
// The storage is fixed and nothing is allocated per line, so a file of any length is gathered in
// the same few kilobytes; the range of the readings is found in the same pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/reading_text.h"
#include "plotlog/plot_columns.h"

namespace plotlog {

struct EnvelopeColumn {
  Reading low = 0.0;
  Reading high = 0.0;
  bool has_reading = false;
  // The data line is not joined from the column before: the readings stopped between them (a
  // disconnect in the CSV log).
  bool cut_before = false;
};

class ColumnEnvelope {
 public:
  static constexpr int kColumns = kPlotColumns;

  ColumnEnvelope() = default;
  explicit ColumnEnvelope(std::int64_t line_count) { Start(line_count); }

  // Forgets everything and expects `line_count` lines (good and bad); a count below 1 takes none.
  void Start(std::int64_t line_count);

  // The next line, in file order. False, and nothing kept, once `line_count` lines have come:
  // the file has grown since it was counted.
  bool AddReading(Reading value);
  bool AddBadLine();
  // The next lines, in file order, as AddReading for values[k] and AddBadLine where bad[k]
  // (`bad` empty: every line is a reading): the lines of one column gathered at a time. False
  // once `line_count` lines have come, the lines past them not kept.
  bool AddLines(std::span<const Reading> values, std::span<const bool> bad);
  // The next line, placed in `column` (0 to 599) by its time rather than by its number; not to
  // be mixed with the two above in one gathering.
  bool AddReadingAt(int column, Reading value);
  bool AddBadLineAt(int column);
  // The data line is not drawn from the column before `column` to it.
  void CutBefore(int column) { columns_[static_cast<std::size_t>(column)].cut_before = true; }

  std::int64_t line_count() const { return line_count_; }
  std::int64_t lines_taken() const { return lines_taken_; }
  // Every counted line came, and no more: only then may the envelope be drawn.
  bool Complete() const { return line_count_ > 0 && lines_taken_ == line_count_ && !overrun_; }

  // The range over every reading; meaningful when HasReading().
  bool HasReading() const { return has_reading_; }
  Reading low() const { return low_; }
  Reading high() const { return high_; }
  // False once a reading was not a finite number: no value axis can hold it.
  bool AllFinite() const { return all_finite_; }

  // Column 0 to 599; column c is drawn at x = 39 + c.
  const EnvelopeColumn& column(int c) const { return columns_[static_cast<std::size_t>(c)]; }

 private:
  // Moves to the column of line `lines_taken_`; false (and the overrun noted) when all have come.
  bool ReachNextLine();
  // The same, and the line counted as taken.
  bool TakeLine();
  bool TakeLineAt(int column);
  // Takes a reading into the current column and the range.
  void Keep(Reading value);
  // Takes the lowest and highest of readings gathered for the current column.
  void KeepRange(Reading low, Reading high);

  std::array<EnvelopeColumn, kColumns> columns_{};
  std::int64_t line_count_ = 0;
  std::int64_t lines_taken_ = 0;
  int current_ = 0;                 // the column of the line being taken
  std::int64_t next_boundary_ = 0;  // the first line of column current_ + 1
  bool overrun_ = false;
  bool has_reading_ = false;
  bool all_finite_ = true;
  Reading low_ = 0.0;
  Reading high_ = 0.0;
};

// The column of line `index` (from 0) of `count` lines: index x 600 div count.
int EnvelopeColumnOf(std::int64_t index, std::int64_t count);
// The first line of a column: the least index whose column is `column`, for columns 0 to 600
// (600 gives `count`). Columns with no line of their own start where the next one does.
std::int64_t FirstLineOfColumn(int column, std::int64_t count);

}  // namespace plotlog
