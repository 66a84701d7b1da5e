/*
 * Checks how LayOutClockAxis turns the times of a log's first and last reading into ticks under
 * the plot. It tests the unit (time of day or date) and step it picks, and that labelled ticks
 * stay apart and on screen over a wide sweep of spans. It also checks that ClockX maps the span
 * onto the plot's columns and that ticks stand where readings at their times are drawn. Times are
 * milliseconds, so whole days are multiples of kDay counted from the day number DaysFromCivil
 * gives.
 */
#include "plotlog/clock_time_axis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plotlog/csv_time.h"
#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

// Milliseconds throughout: kHour is 3,600,000 and kDay 86,400,000.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// 2026-12-12 00:00 local.
const std::int64_t kMidnight = DaysFromCivil(2026, 12, 12) * kDay;

// Reads only the first tick_count entries of ticks.
std::vector<std::string> Labels(const ClockAxis& axis) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < axis.tick_count; ++i) labels.emplace_back(axis.ticks[i].label());
  return labels;
}

TEST(ClockTimeAxis, ChoosesTheUnitAndStepThatKeepLabelsApart) {
  struct Case {
    std::int64_t first_ms;
    std::int64_t last_ms;
    ClockUnit unit;
    std::int64_t step_ms;
    std::string first_label;
  };
  // The first label is the first step boundary at or after the first reading. 14:05:07.090 gives
  // 14:06, and 06:00 on 12-12 with a two-day step gives 12-13.
  const Case cases[] = {
      // Ten minutes: every minute has room for its label.
      {kMidnight + 14 * kHour + 5 * kMinute + 7090, kMidnight + 14 * kHour + 15 * kMinute, ClockUnit::kTimeOfDay,
       kMinute, "14:06"},
      // An afternoon: half hours or hours.
      {kMidnight + 12 * kHour, kMidnight + 18 * kHour, ClockUnit::kTimeOfDay, 30 * kMinute, "12:00"},
      // A whole day, across midnight.
      {kMidnight + 6 * kHour, kMidnight + 30 * kHour, ClockUnit::kTimeOfDay, 2 * kHour, "06:00"},
      // Weeks: dates, on days of the step counted from 1970-01-01 (2026-12-13 is one).
      {kMidnight + 6 * kHour, kMidnight + 20 * kDay, ClockUnit::kDate, 2 * kDay, "12-13"},
      {kMidnight, kMidnight + 400 * kDay, ClockUnit::kDate, 50 * kDay, "12-13"},
  };
  for (const Case& c : cases) {
    const ClockAxis axis = LayOutClockAxis({c.first_ms, c.last_ms});
    EXPECT_EQ(axis.unit, c.unit) << c.first_ms << " " << c.last_ms;
    EXPECT_EQ(axis.step_ms, c.step_ms) << c.first_ms << " " << c.last_ms;
    ASSERT_GT(axis.tick_count, 0U);
    EXPECT_EQ(Labels(axis).front(), c.first_label) << c.first_ms << " " << c.last_ms;
  }
}

TEST(ClockTimeAxis, LabelsNeverOverlapNorLeaveTheScreen) {
  // Each round adds half the span plus 7,777 ms, from one second to past 3,000 days, so many unit
  // and step choices are met.
  for (std::int64_t span = 1000; span < 3000 * kDay; span = span * 3 / 2 + 7777) {
    const ClockAxisInput input{kMidnight + 3 * kHour + 17 * kMinute, kMidnight + 3 * kHour + 17 * kMinute + span};
    const ClockAxis axis = LayOutClockAxis(input);
    int free_column = 0;
    int written = 0;
    for (std::size_t i = 0; i < axis.tick_count; ++i) {
      const TimeTick& tick = axis.ticks[i];
      EXPECT_GE(tick.x, kPlotLeft);
      EXPECT_LT(tick.x, kPlotLeft + kPlotColumns);
      // A tick of length 0 has no label; it is only checked to lie inside the plot.
      if (tick.length == 0) continue;
      ++written;
      EXPECT_EQ(tick.length, 5U);
      // Labels are five characters in 8-pixel text columns of an 80-column row. The next label
      // must start at least one blank column after this one ends, hence column + 6.
      const int column = tick.x / 8;
      EXPECT_GE(column, free_column) << "span " << span;
      EXPECT_LE(column + 5, 80) << "span " << span;
      free_column = column + 6;
    }
    EXPECT_GT(written, 0) << "span " << span;
  }
}

TEST(ClockTimeAxis, PlacesTheFirstAndLastReadingAtThePlotsEnds) {
  const ClockAxisInput input{kMidnight, kMidnight + 10 * kHour};
  // The first and last reading sit on the plot's first and last pixel column, so 05:00, midway
  // through this span, falls within one column of the centre.
  EXPECT_EQ(ClockX(input, input.first_ms), kPlotLeft);
  EXPECT_EQ(ClockX(input, input.last_ms), kPlotLeft + kPlotColumns - 1);
  EXPECT_NEAR(ClockX(input, kMidnight + 5 * kHour), kPlotLeft + kPlotColumns / 2, 1);
  // A tick at 05:00 stands where a reading at 05:00 is drawn.
  const ClockAxis axis = LayOutClockAxis(input);
  bool found = false;
  for (std::size_t i = 0; i < axis.tick_count; ++i) {
    if (axis.ticks[i].label() == "05:00") {
      EXPECT_EQ(axis.ticks[i].x, ClockX(input, kMidnight + 5 * kHour));
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(ClockTimeAxis, ReadingsWithinOneMinuteGetTheFirstReadingsTick) {
  // The readings lie 8 seconds apart inside 14:05, with no minute boundary between them. The
  // single tick then falls back to the first reading's minute at the left edge.
  const ClockAxisInput input{kMidnight + 14 * kHour + 5 * kMinute + 1000, kMidnight + 14 * kHour + 5 * kMinute + 9000};
  const ClockAxis axis = LayOutClockAxis(input);
  ASSERT_EQ(axis.tick_count, 1U);
  EXPECT_EQ(axis.ticks[0].x, kPlotLeft);
  EXPECT_EQ(axis.ticks[0].label(), "14:05");
  EXPECT_EQ(axis.unit, ClockUnit::kTimeOfDay);
  // All readings at one moment.
  EXPECT_EQ(LayOutClockAxis({kMidnight, kMidnight}).tick_count, 1U);
}

}  // namespace
}  // namespace plotlog
