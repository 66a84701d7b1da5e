#include "plotlog/time_axis.h"

#include <limits>

#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

constexpr int kCellWidth = 8;
// A unit is left for the next when the plot reaches this many of it.
constexpr std::int64_t kShortLabelLimit = 1000;
// Steps closer than this cannot hold even a one-character label and its blank cell; leaving
// them out bounds the ticks to be tried.
constexpr WideCount kFewestPixelsPerStep = 8;
constexpr int kMostDecimals = 3;

std::int64_t SecondsPer(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kSeconds: return 1;
    case TimeUnit::kMinutes: return 60;
    case TimeUnit::kHours: return 3600;
    case TimeUnit::kDays: return 86400;
  }
  return 1;
}

WideCount PowerOfTen(int exponent) {
  WideCount value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// The time the plot spans, in seconds: from the first reading drawn to the right end of the plot
// (one interval past the last reading, as each reading has an equal share of the width).
struct PlotTimes {
  WideCount start = 0;
  WideCount span = 0;
  bool negative = false;
};

PlotTimes TimesOf(const TimeAxisInput& input) {
  const std::int64_t magnitude = input.reading_interval < 0 ? -static_cast<std::int64_t>(input.reading_interval)
                                                            : input.reading_interval;
  const WideCount interval = static_cast<WideCount>(magnitude) * (input.interval_in_minutes ? 60U : 1U);
  const std::int64_t before = input.first_line > 1 ? input.first_line - 1 : 0;
  const std::int64_t count = input.reading_count > 0 ? input.reading_count : 0;
  return {static_cast<WideCount>(before) * interval, static_cast<WideCount>(count) * interval,
          input.reading_interval < 0};
}

// Steps in units: thousandths to tenths as 1, 2, 5; then 1, 2, 5, 10, 15, 30, 60; then 1, 2, 5
// times 100, 1000, ...
struct Step {
  WideCount mantissa = 1;
  int decimals = 0;
};

Step StepAt(int index) {
  constexpr std::int64_t kOneTwoFive[] = {1, 2, 5};
  constexpr std::int64_t kTensToSixty[] = {10, 15, 30, 60};
  if (index < 3 * kMostDecimals) {
    return {static_cast<WideCount>(kOneTwoFive[index % 3]), kMostDecimals - index / 3};
  }
  index -= 3 * kMostDecimals;
  if (index < 3) return {static_cast<WideCount>(kOneTwoFive[index]), 0};
  index -= 3;
  if (index < 4) return {static_cast<WideCount>(kTensToSixty[index]), 0};
  index -= 4;
  return {static_cast<WideCount>(kOneTwoFive[index % 3]) * PowerOfTen(2 + index / 3), 0};
}

// A label: the value count / 10^decimals units, with as few decimals as it needs.
struct LabelDigits {
  std::array<char, 48> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};

LabelDigits FormatLabel(WideCount count, int decimals, bool negative) {
  std::array<char, 48> reversed{};
  std::size_t digits = 0;
  bool significant = false;  // a fractional digit that is not a trailing zero has been met
  for (int place = 0; count != 0 || place <= decimals; ++place) {
    const auto digit = static_cast<char>('0' + static_cast<int>(count % 10));
    count /= 10;
    if (place < decimals) {
      if (!significant && digit == '0') continue;
      significant = true;
    }
    reversed[digits++] = digit;
    if (place + 1 == decimals && significant) reversed[digits++] = '.';
  }
  LabelDigits label;
  if (negative && !(digits == 1 && reversed[0] == '0')) label.text[label.length++] = '-';
  while (digits > 0) label.text[label.length++] = reversed[--digits];
  return label;
}

struct StepInSeconds {
  bool whole = false;
  WideCount seconds = 0;
};

// Ticks are laid on whole seconds only: a reading's time is whole seconds, so a finer step
// would only ever split an interval.
StepInSeconds SecondsOfStep(Step step, TimeUnit unit) {
  const WideCount scaled = step.mantissa * static_cast<WideCount>(SecondsPer(unit));
  const WideCount divisor = PowerOfTen(step.decimals);
  return {scaled % divisor == 0, scaled / divisor};
}

// Lays the ticks of one step; false when two labels would not stand clear of each other and
// the step is not yet the last resort.
bool LayTicks(const PlotTimes& times, Step step, WideCount step_seconds, bool last_resort, TimeAxis& axis) {
  axis.tick_count = 0;
  const WideCount end = times.start + times.span;
  WideCount k = (times.start + step_seconds - 1) / step_seconds;
  int previous_end = -1;  // the text column after the previous label, and its blank cell
  TimeLabelPlacer placer;
  for (; k * step_seconds < end && axis.tick_count < TimeAxis::kMaxTicks; ++k) {
    TimeTick& tick = axis.ticks[axis.tick_count++];
    tick.x = PlotXOf(k * step_seconds - times.start, times.span);
    const LabelDigits label = FormatLabel(k * step.mantissa, step.decimals, times.negative);
    const int column = tick.x / kCellWidth;
    if (!last_resort && previous_end > column) return false;
    previous_end = column + static_cast<int>(label.length) + 1;
    tick.length = 0;
    if (placer.Place(column, label.length)) {
      for (char c : label.view()) tick.text[tick.length++] = c;
    }
  }
  return true;
}

// A few readings from far into a file may span no nice time of the chosen unit. Their first
// reading's time is whole in the typed unit, so the axis has that one tick, at the left.
TimeAxis FirstReadingTickOnly(const TimeAxisInput& input, const PlotTimes& times) {
  TimeAxis axis;
  axis.unit = input.interval_in_minutes ? TimeUnit::kMinutes : TimeUnit::kSeconds;
  axis.tick_count = 1;
  TimeTick& tick = axis.ticks[0];
  tick.x = kPlotLeft;
  const LabelDigits label =
      FormatLabel(times.start / static_cast<WideCount>(SecondsPer(axis.unit)), 0, times.negative);
  TimeLabelPlacer placer;
  if (placer.Place(tick.x / kCellWidth, label.length)) {
    for (char c : label.view()) tick.text[tick.length++] = c;
  }
  return axis;
}

}  // namespace

std::string_view TimeUnitName(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kSeconds: return "seconds";
    case TimeUnit::kMinutes: return "minutes";
    case TimeUnit::kHours: return "hours";
    case TimeUnit::kDays: return "days";
  }
  return "seconds";
}

TimeUnit ChooseTimeUnit(const TimeAxisInput& input) {
  const PlotTimes times = TimesOf(input);
  const WideCount end = times.start + times.span;
  for (TimeUnit unit = input.interval_in_minutes ? TimeUnit::kMinutes : TimeUnit::kSeconds; unit != TimeUnit::kDays;
       unit = static_cast<TimeUnit>(static_cast<int>(unit) + 1)) {
    if (end < static_cast<WideCount>(kShortLabelLimit * SecondsPer(unit))) return unit;
  }
  return TimeUnit::kDays;
}

TimeAxis LayOutTimeAxis(const TimeAxisInput& input) {
  TimeAxis axis;
  axis.unit = ChooseTimeUnit(input);
  const PlotTimes times = TimesOf(input);
  // No interval: every reading is at time 0, and so is the one tick.
  if (times.span == 0) return FirstReadingTickOnly(input, times);
  for (int index = 0;; ++index) {
    const Step step = StepAt(index);
    const StepInSeconds seconds = SecondsOfStep(step, axis.unit);
    if (!seconds.whole || seconds.seconds * kPlotColumns < kFewestPixelsPerStep * times.span) continue;
    // A step as long as the plot has at most one tick, and so no labels to collide.
    const bool last_resort = seconds.seconds >= times.span;
    if (LayTicks(times, step, seconds.seconds, last_resort, axis) || last_resort) {
      if (axis.tick_count == 0) return FirstReadingTickOnly(input, times);
      constexpr auto kMost = static_cast<WideCount>(std::numeric_limits<std::int64_t>::max());
      axis.step_mantissa = static_cast<std::int64_t>(step.mantissa < kMost ? step.mantissa : kMost);
      axis.step_decimals = step.decimals;
      return axis;
    }
  }
}

bool TimeLabelPlacer::Place(int column, std::size_t width) {
  if (width > LabelText::kCapacity || column < free_column_) return false;
  if (column + static_cast<int>(width) > kTextColumns) return false;
  free_column_ = column + static_cast<int>(width) + 1;
  return true;
}

}  // namespace plotlog
