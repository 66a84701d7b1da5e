#include "plotlog/column_envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
bool ColumnEnvelope::ReachNextLine() {
  if (lines_taken_ >= line_count_) {
    overrun_ = true;
    return false;
  }
  while (current_ + 1 < kColumns && lines_taken_ >= next_boundary_) {
    ++current_;
    next_boundary_ = FirstLineOfColumn(current_ + 1, line_count_);
  }
  return true;
}

bool ColumnEnvelope::TakeLine() {
  if (!ReachNextLine()) return false;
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

void ColumnEnvelope::KeepRange(Reading low, Reading high) {
  EnvelopeColumn& column = columns_[static_cast<std::size_t>(current_)];
  column.low = column.has_reading ? std::min(column.low, low) : low;
  column.high = column.has_reading ? std::max(column.high, high) : high;
  column.has_reading = true;
  low_ = has_reading_ ? std::min(low_, low) : low;
  high_ = has_reading_ ? std::max(high_, high) : high;
  has_reading_ = true;
}

// A file of a million lines gives each column some 1700 of them: the column's bounds stay in
// registers over all of its lines, rather than being loaded and stored for every one.
bool ColumnEnvelope::AddLines(std::span<const Reading> values, std::span<const bool> bad) {
  const std::size_t count = bad.empty() ? values.size() : std::min(values.size(), bad.size());
  std::size_t k = 0;
  while (k < count) {
    if (!ReachNextLine()) return false;
    const std::int64_t column_end = current_ + 1 < kColumns ? next_boundary_ : line_count_;
    const std::size_t run = static_cast<std::size_t>(
        std::min(static_cast<std::int64_t>(count - k), column_end - lines_taken_));
    Reading low = std::numeric_limits<Reading>::infinity();
    Reading high = -std::numeric_limits<Reading>::infinity();
    bool any = false;
    bool finite = true;
    if (bad.empty()) {
      // Every line a reading: four bounds side by side, so that no comparison waits for the one
      // before it. A value less itself is 0 exactly when it is finite.
      std::array<Reading, 4> lows{low, low, low, low};
      std::array<Reading, 4> highs{high, high, high, high};
      std::array<Reading, 4> zeros{};
      std::size_t i = k;
      for (; i + 4 <= k + run; i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
          const Reading value = values[i + lane];
          lows[lane] = value < lows[lane] ? value : lows[lane];
          highs[lane] = value > highs[lane] ? value : highs[lane];
          zeros[lane] += value - value;
        }
      }
      for (; i < k + run; ++i) {
        lows[0] = values[i] < lows[0] ? values[i] : lows[0];
        highs[0] = values[i] > highs[0] ? values[i] : highs[0];
        zeros[0] += values[i] - values[i];
      }
      low = std::min({lows[0], lows[1], lows[2], lows[3]});
      high = std::max({highs[0], highs[1], highs[2], highs[3]});
      any = run > 0;
      finite = zeros[0] + zeros[1] + zeros[2] + zeros[3] == 0.0;
    } else {
      for (std::size_t i = k; i < k + run; ++i) {
        if (bad[i]) continue;
        const Reading value = values[i];
        low = value < low ? value : low;
        high = value > high ? value : high;
        finite = finite && std::isfinite(value);
        any = true;
      }
    }
    if (!finite) all_finite_ = false;
    if (any) KeepRange(low, high);
    lines_taken_ += static_cast<std::int64_t>(run);
    k += run;
  }
  return true;
}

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
