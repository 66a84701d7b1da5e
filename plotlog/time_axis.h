// The time axis of the graph of a long file: which unit its labels count in, how far apart its
// ticks stand, and where. The labels count time since the first reading of the file at the
// typed interval, in seconds, minutes, hours or days: the first unit, from the typed one up, in
// which the time at the right end of the plot is under 1000, so that labels stay short. The
// tick step is the smallest nice one (1, 2, 5, 10, 15, 30, 60, 100, 200, 500, ... units, or
// tenths, hundredths and thousandths of a unit where a few readings from far into a file are
// drawn) at which every label stands clear of the next.
//
// A few readings from far into a file that span no such time get one tick, at the first
// reading, counted in the typed unit.
//
// No label is ever cut: a label that does not fit the 7 characters of a label text, or would
// run past the screen's edge or into the label before it, is left out and its tick kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plotlog/planar_drawing.h"

namespace plotlog {

enum class TimeUnit { kSeconds, kMinutes, kHours, kDays };

// "seconds", "minutes", "hours", "days": the unit label under the axis.
std::string_view TimeUnitName(TimeUnit unit);

struct TimeAxisInput {
  std::int64_t reading_count = 0;  // readings drawn across the plot's width, at least 1
  // Time between two readings as typed; may be 0 or negative (the labels then are 0, or count
  // down).
  std::int32_t reading_interval = 0;
  bool interval_in_minutes = false;
  // The file's line number of the first reading drawn (--range FROM); 1 for the whole file.
  std::int64_t first_line = 1;
};

struct TimeTick {
  std::int16_t x = 0;  // the tick runs down from the time axis at this pixel column
  // The label written at text column x / 8; empty when it is left out.
  std::array<char, LabelText::kCapacity> text{};
  std::uint8_t length = 0;
  std::string_view label() const { return {text.data(), length}; }
};

struct TimeAxis {
  // A step is taken only if its ticks stand at least 8 pixels apart, so they number at most 76.
  static constexpr std::size_t kMaxTicks = 76;
  TimeUnit unit = TimeUnit::kSeconds;
  // The step between ticks: step_mantissa / 10^step_decimals units (the mantissa held at the
  // 64-bit limit for plots of more than 10^18 days).
  std::int64_t step_mantissa = 1;
  int step_decimals = 0;
  std::array<TimeTick, kMaxTicks> ticks{};
  std::size_t tick_count = 0;
};

TimeUnit ChooseTimeUnit(const TimeAxisInput& input);
TimeAxis LayOutTimeAxis(const TimeAxisInput& input);

// Places time labels from left to right on the text row under the axis. A label is written only
// when it fits a label text whole, lies whole on the screen, and leaves one blank cell after the
// label placed before it, so that two numbers never run together or print over each other.
class TimeLabelPlacer {
 public:
  bool Place(int column, std::size_t width);

 private:
  int free_column_ = 0;
};

}  // namespace plotlog
