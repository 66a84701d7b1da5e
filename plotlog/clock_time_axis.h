// The time axis of a graph drawn against the clock times of livelog's CSV log (plotlog --csv):
// the first reading's time at the plot's left column, the last reading's at its right, and
// ticks on whole clock minutes, hours or days, labelled with the time of day (14:05) or, when
// the readings span more than a day, the date (12-13). Labels are in the local time of the
// first reading's row, so that a change of the clock during the log moves no reading.
//
// The step is the smallest of 1, 2, 5, 10, 15, 30 minutes, 1, 2, 3, 6, 12 hours (or 1, 2, 5,
// 10, 20, 50, ... days) at which every label stands clear of the next; TimeLabelPlacer decides,
// as on the counting axis, which labels are written whole. When no whole step falls within the
// readings (a few seconds of them), the one tick is the first reading's, with its minute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plotlog/time_axis.h"

namespace plotlog {

enum class ClockUnit { kTimeOfDay, kDate };

// "clock" (the time of day) or "date": the unit label under the axis, 7 characters at most.
std::string_view ClockUnitName(ClockUnit unit);

struct ClockAxisInput {
  // Milliseconds of local time (the first row's offset from UTC) since 1970-01-01 00:00.
  std::int64_t first_ms = 0;
  std::int64_t last_ms = 0;  // not before first_ms
};

// The pixel x of a time from first_ms to last_ms: the first at x 39, the last at x 638.
std::int16_t ClockX(const ClockAxisInput& input, std::int64_t time_ms);

struct ClockAxis {
  ClockUnit unit = ClockUnit::kTimeOfDay;
  std::int64_t step_ms = 0;  // 0 for the first reading's lone tick
  std::array<TimeTick, TimeAxis::kMaxTicks> ticks{};
  std::size_t tick_count = 0;
};

ClockAxis LayOutClockAxis(const ClockAxisInput& input);

}  // namespace plotlog
