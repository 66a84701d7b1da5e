#include "plotlog/column_envelope.h"

#include <cmath>

namespace plotlog {

int EnvelopeColumnOf(std::int64_t index, std::int64_t count) {
  return PlotColumnOf(static_cast<WideCount>(index), static_cast<WideCount>(count));
}

// Line j is in column c when c x count <= 600 j, so the column starts at the ceiling of
// c x count / 600.
std::int64_t FirstLineOfColumn(int column, std::int64_t count) {
  const WideCount scaled = static_cast<WideCount>(column) * static_cast<WideCount>(count);
  return static_cast<std::int64_t>((scaled + (kPlotColumns - 1)) / kPlotColumns);
}

void ColumnEnvelope::Start(std::int64_t line_count) {
  columns_.fill(EnvelopeColumn{});
  line_count_ = line_count < 0 ? 0 : line_count;
  lines_taken_ = 0;
  current_ = 0;
  next_boundary_ = FirstLineOfColumn(1, line_count_);
  overrun_ = false;
  has_reading_ = false;
  all_finite_ = true;
  low_ = 0.0;
  high_ = 0.0;
}

// The boundaries are worked out once per column, not per line: a line only compares its index
// with the next boundary.
bool ColumnEnvelope::TakeLine() {
  if (lines_taken_ >= line_count_) {
    overrun_ = true;
    return false;
  }
  while (current_ + 1 < kColumns && lines_taken_ >= next_boundary_) {
    ++current_;
    next_boundary_ = FirstLineOfColumn(current_ + 1, line_count_);
  }
  ++lines_taken_;
  return true;
}

bool ColumnEnvelope::AddReading(Reading value) {
  if (!TakeLine()) return false;
  Keep(value);
  return true;
}

void ColumnEnvelope::Keep(Reading value) {
  if (!std::isfinite(value)) all_finite_ = false;
  EnvelopeColumn& column = columns_[static_cast<std::size_t>(current_)];
  if (!column.has_reading || value < column.low) column.low = value;
  if (!column.has_reading || value > column.high) column.high = value;
  column.has_reading = true;
  if (!has_reading_ || value < low_) low_ = value;
  if (!has_reading_ || value > high_) high_ = value;
  has_reading_ = true;
}

bool ColumnEnvelope::AddBadLine() { return TakeLine(); }

bool ColumnEnvelope::TakeLineAt(int column) {
  if (lines_taken_ >= line_count_) {
    overrun_ = true;
    return false;
  }
  current_ = column;
  ++lines_taken_;
  return true;
}

bool ColumnEnvelope::AddReadingAt(int column, Reading value) {
  if (!TakeLineAt(column)) return false;
  Keep(value);
  return true;
}

bool ColumnEnvelope::AddBadLineAt(int column) { return TakeLineAt(column); }

}  // namespace plotlog
