#include "plotlog/clock_time_axis.h"

#include <array>

#include "plotlog/csv_time.h"
#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr int kCellWidth = 8;
// Ticks closer than this could hold no label and its blank cell; it bounds the ticks tried.
constexpr std::int64_t kFewestPixelsPerStep = 8;

// Floor division: times before 1970 are negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

constexpr std::int64_t kTimeOfDaySteps[] = {kMinute,      2 * kMinute, 5 * kMinute, 10 * kMinute,
                                            15 * kMinute, 30 * kMinute, kHour,      2 * kHour,
                                            3 * kHour,    6 * kHour,   12 * kHour,  kDay};

// Days: 1, 2, 5, 10, 20, 50, ... days, up to the longest step 64 bits hold.
std::int64_t DateStep(int index) {
  constexpr std::int64_t kOneTwoFive[] = {1, 2, 5};
  std::int64_t step = kOneTwoFive[index % 3] * kDay;
  for (int i = 0; i < index / 3; ++i) step *= 10;
  return step;
}

struct Label {
  std::array<char, 5> text{};
  std::string_view view() const { return {text.data(), text.size()}; }
};

void TwoDigits(char* at, std::int64_t value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
}

Label LabelOf(ClockUnit unit, std::int64_t time_ms) {
  Label label;
  const std::int64_t days = FloorDiv(time_ms, kDay);
  if (unit == ClockUnit::kDate) {
    const CivilDay civil = CivilFromDays(days);
    TwoDigits(&label.text[0], civil.month);
    label.text[2] = '-';
    TwoDigits(&label.text[3], civil.day);
  } else {
    const std::int64_t minutes = (time_ms - days * kDay) / kMinute;
    TwoDigits(&label.text[0], minutes / 60);
    label.text[2] = ':';
    TwoDigits(&label.text[3], minutes % 60);
  }
  return label;
}

void Write(TimeTick& tick, const Label& label) {
  tick.length = 0;
  for (char c : label.view()) tick.text[tick.length++] = c;
}

// Lays the ticks of one step; false when two labels would not stand clear of each other and
// the step is not the last resort.
bool LayTicks(const ClockAxisInput& input, ClockUnit unit, std::int64_t step, bool last_resort, ClockAxis& axis) {
  axis.tick_count = 0;
  int previous_end = -1;  // the text column after the previous label and its blank cell
  TimeLabelPlacer placer;
  for (std::int64_t k = FloorDiv(input.first_ms - 1, step) + 1;
       k <= FloorDiv(input.last_ms, step) && axis.tick_count < TimeAxis::kMaxTicks; ++k) {
    TimeTick& tick = axis.ticks[axis.tick_count++];
    tick.x = ClockX(input, k * step);
    const Label label = LabelOf(unit, k * step);
    const int column = tick.x / kCellWidth;
    if (!last_resort && previous_end > column) return false;
    previous_end = column + static_cast<int>(label.text.size()) + 1;
    tick.length = 0;
    if (placer.Place(column, label.text.size())) Write(tick, label);
  }
  return true;
}

ClockAxis FirstReadingTickOnly(const ClockAxisInput& input, ClockUnit unit) {
  ClockAxis axis;
  axis.unit = unit;
  axis.tick_count = 1;
  axis.ticks[0].x = kPlotLeft;
  TimeLabelPlacer placer;
  const Label label = LabelOf(unit, input.first_ms);
  if (placer.Place(kPlotLeft / kCellWidth, label.text.size())) Write(axis.ticks[0], label);
  return axis;
}

// Tries a step: true when it is taken (the axis laid), or when the search is over.
bool TryStep(const ClockAxisInput& input, ClockUnit unit, std::int64_t step, ClockAxis& axis) {
  const std::int64_t span = input.last_ms - input.first_ms + 1;
  if (static_cast<WideCount>(step) * kPlotColumns < static_cast<WideCount>(kFewestPixelsPerStep * span)) return false;
  const bool last_resort = step >= span;
  if (!LayTicks(input, unit, step, last_resort, axis) && !last_resort) return false;
  if (axis.tick_count == 0) {
    axis = FirstReadingTickOnly(input, unit);
  } else {
    axis.unit = unit;
    axis.step_ms = step;
  }
  return true;
}

}  // namespace

// The unit label has room for 7 characters, so the time of day is "clock".
std::string_view ClockUnitName(ClockUnit unit) { return unit == ClockUnit::kDate ? "date" : "clock"; }

std::int16_t ClockX(const ClockAxisInput& input, std::int64_t time_ms) {
  const std::int64_t span = input.last_ms - input.first_ms + 1;
  return PlotXOf(static_cast<WideCount>(time_ms - input.first_ms), static_cast<WideCount>(span));
}

ClockAxis LayOutClockAxis(const ClockAxisInput& input) {
  ClockAxis axis;
  if (input.last_ms - input.first_ms <= kDay) {
    for (const std::int64_t step : kTimeOfDaySteps) {
      if (TryStep(input, ClockUnit::kTimeOfDay, step, axis)) return axis;
    }
  }
  // Steps grow tenfold every third, so the last resort comes long before 64 bits run out.
  for (int index = 0;; ++index) {
    if (TryStep(input, ClockUnit::kDate, DateStep(index), axis)) return axis;
  }
}

}  // namespace plotlog
