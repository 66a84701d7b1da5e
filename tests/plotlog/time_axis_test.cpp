#include "plotlog/time_axis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TimeAxisInput Input(std::int64_t count, std::int32_t interval, bool minutes, std::int64_t first_line = 1) {
  TimeAxisInput input;
  input.reading_count = count;
  input.reading_interval = interval;
  input.interval_in_minutes = minutes;
  input.first_line = first_line;
  return input;
}

std::int64_t SecondsIn(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kSeconds: return 1;
    case TimeUnit::kMinutes: return 60;
    case TimeUnit::kHours: return 3600;
    case TimeUnit::kDays: return 86400;
  }
  return 0;
}

// A label read back as seconds, exactly: digits, at most one point, an optional minus. False
// when it is not such a number or does not come to whole seconds.
bool LabelSeconds(std::string_view label, TimeUnit unit, WideCount& seconds, bool& negative) {
  negative = !label.empty() && label.front() == '-';
  if (negative) label.remove_prefix(1);
  if (label.empty()) return false;
  WideCount digits = 0;
  WideCount scale = 1;
  bool point = false;
  for (char c : label) {
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + static_cast<WideCount>(c - '0');
    if (point) scale *= 10;
  }
  const WideCount scaled = digits * static_cast<WideCount>(SecondsIn(unit));
  seconds = scaled / scale;
  return scaled % scale == 0;
}

// What every axis must be: ticks left to right inside the plot, each label the true time of
// its tick (so never a number cut short), written whole on the screen in at most 7 characters,
// with a blank cell before the next label.
void ExpectHonestAxis(const TimeAxisInput& input, const TimeAxis& axis) {
  ASSERT_GE(axis.tick_count, 1u);
  const WideCount interval = static_cast<WideCount>(std::abs(static_cast<std::int64_t>(input.reading_interval))) *
                             (input.interval_in_minutes ? 60U : 1U);
  const WideCount start = static_cast<WideCount>(input.first_line - 1) * interval;
  const WideCount span = static_cast<WideCount>(input.reading_count) * interval;
  int free_column = 0;
  for (std::size_t i = 0; i < axis.tick_count; ++i) {
    const TimeTick& tick = axis.ticks[i];
    SCOPED_TRACE(::testing::Message() << "tick " << i << " at " << tick.x << " \"" << tick.label() << '"');
    ASSERT_GE(tick.x, 39);
    ASSERT_LE(tick.x, 638);
    if (i > 0) {
      ASSERT_GT(tick.x, axis.ticks[i - 1].x);
    }
    if (tick.length == 0) continue;
    WideCount seconds = 0;
    bool negative = false;
    ASSERT_TRUE(LabelSeconds(tick.label(), axis.unit, seconds, negative));
    EXPECT_EQ(negative, input.reading_interval < 0 && seconds != 0);
    ASSERT_GE(seconds, start);
    if (span != 0) {
      ASSERT_LT(seconds, start + span);
      EXPECT_EQ(tick.x, PlotXOf(seconds - start, span));
    }
    const int column = tick.x / 8;
    EXPECT_GE(column, free_column);
    EXPECT_LE(column + tick.length, 80);
    free_column = column + tick.length + 1;
  }
}

std::vector<std::string> Labels(const TimeAxis& axis) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < axis.tick_count; ++i) labels.emplace_back(axis.ticks[i].label());
  return labels;
}

// The first unit, from the typed one, in which the right end of the plot is under 1000.
TEST(TimeAxisTest, ChoosesTheUnitThatKeepsLabelsShort) {
  struct Case {
    std::int64_t count;
    std::int32_t interval;
    bool minutes;
    std::int64_t first_line;
    TimeUnit unit;
  };
  const Case cases[] = {
      {601, 1, false, 1, TimeUnit::kSeconds},
      {999, 1, false, 1, TimeUnit::kSeconds},
      {1000, 1, false, 1, TimeUnit::kMinutes},
      {601, 1, true, 1, TimeUnit::kMinutes},         // never seconds once minutes were typed
      {16383, 1, true, 1, TimeUnit::kHours},         // dumplog's largest memory
      {16383, 15, true, 1, TimeUnit::kDays},         // 4096 hours
      {86400, 10, false, 1, TimeUnit::kHours},       // ten days at ten seconds
      {10'000'000, 1, false, 1, TimeUnit::kDays},
      {700, -60, false, 1, TimeUnit::kMinutes},      // counting down
      {700, 0, true, 1, TimeUnit::kMinutes},         // no interval: the typed unit
      {700, 1, false, 1'000'001, TimeUnit::kHours},  // a range far into the file
      {700, 2147483647, true, 1, TimeUnit::kDays},
      {kMax / 600, 2147483647, true, kMax / 600, TimeUnit::kDays},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseTimeUnit(Input(c.count, c.interval, c.minutes, c.first_line)), c.unit)
        << c.count << " at " << c.interval << (c.minutes ? " min" : " s") << " from " << c.first_line;
  }
}

TEST(TimeAxisTest, ChoosesTheSmallestStepWhoseLabelsStandClear) {
  struct Case {
    TimeAxisInput input;
    std::int64_t step;
    int decimals;
    std::vector<std::string> first_labels;
    std::string_view last_label;  // empty when the last tick's label is left out at the edge
  };
  const Case cases[] = {
      // 273 hours: steps of 10 hours are 2.7 text cells apart, too close for "270".
      {Input(16383, 1, true), 15, 0, {"0", "15", "30"}, ""},
      // 115.7 days: steps of 5 days are 3.2 cells apart, too close for "115".
      {Input(10'000'000, 1, false), 10, 0, {"0", "10", "20"}, "110"},
      // 600 would stand at x = 638, text column 79: no room for three characters.
      {Input(601, 1, false), 60, 0, {"0", "60", "120"}, ""},
      {Input(700, -60, false), 60, 0, {"0", "-60", "-120"}, "-660"},
      // Readings from 1,000,000 s on, shown in hours: hundredths are needed, and as few
      // decimals as each label needs.
      {Input(700, 1, false, 1'000'001), 2, 2, {"277.78", "277.8", "277.82"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.input.reading_count << " from " << c.input.first_line);
    const TimeAxis axis = LayOutTimeAxis(c.input);
    ExpectHonestAxis(c.input, axis);
    EXPECT_EQ(axis.step_mantissa, c.step);
    EXPECT_EQ(axis.step_decimals, c.decimals);
    const std::vector<std::string> labels = Labels(axis);
    ASSERT_GE(labels.size(), c.first_labels.size());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(c.first_labels.size())),
              c.first_labels);
    EXPECT_EQ(labels.back(), c.last_label);
  }
}

// Across intervals, counts and ranges, from the ordinary to the absurd, every axis is honest
// and a plot that starts at the first reading has its labelled tick 0.
TEST(TimeAxisTest, LabelsNeverOverlapAndAreNeverCut) {
  const std::int32_t intervals[] = {1, 7, 15, 59, 60, 3600, 86399, 1000000, 2147483647, -1, -900, -2147483647 - 1};
  const std::int64_t counts[] = {1, 2, 10, 599, 601, 1000, 4321, 16383, 86400, 10'000'000, 1'000'000'007, kMax / 600, kMax};
  const std::int64_t first_lines[] = {1, 2, 1'000'001, 123'456'789};
  for (bool minutes : {false, true}) {
    for (std::int32_t interval : intervals) {
      for (std::int64_t count : counts) {
        for (std::int64_t first_line : first_lines) {
          if (first_line > kMax - count) continue;
          const TimeAxisInput input = Input(count, interval, minutes, first_line);
          SCOPED_TRACE(::testing::Message() << count << " at " << interval << (minutes ? " min" : " s") << " from "
                                            << first_line);
          const TimeAxis axis = LayOutTimeAxis(input);
          ExpectHonestAxis(input, axis);
          if (first_line == 1) {
            // The first reading's tick is always there and always labelled.
            EXPECT_EQ(axis.ticks[0].x, 39);
            EXPECT_EQ(axis.ticks[0].label(), "0");
          }
          if (HasFailure()) return;
        }
      }
    }
  }
}

TEST(TimeAxisTest, WithoutAnIntervalTheOneTickIsZero) {
  const TimeAxis axis = LayOutTimeAxis(Input(5000, 0, false));
  ASSERT_EQ(axis.tick_count, 1u);
  EXPECT_EQ(axis.ticks[0].x, 39);
  EXPECT_EQ(axis.ticks[0].label(), "0");
  EXPECT_EQ(TimeUnitName(axis.unit), "seconds");
}

TEST(TimeAxisTest, UnitNames) {
  EXPECT_EQ(TimeUnitName(TimeUnit::kSeconds), "seconds");
  EXPECT_EQ(TimeUnitName(TimeUnit::kMinutes), "minutes");
  EXPECT_EQ(TimeUnitName(TimeUnit::kHours), "hours");
  EXPECT_EQ(TimeUnitName(TimeUnit::kDays), "days");
}

TEST(TimeLabelPlacerTest, PlacesOnlyWholeLabelsThatStandClear) {
  struct Placement {
    int column;
    std::size_t width;
    bool placed;
  };
  const std::vector<Placement> steps[] = {
      {{4, 1, true}, {6, 2, true}, {9, 3, true}},    // a blank cell between each
      {{4, 3, true}, {7, 1, false}, {8, 1, true}},   // touching would read as one number
      {{4, 8, false}, {5, 7, true}},                 // longer than a label text
      {{73, 7, true}, {79, 2, false}},               // past the screen's edge...
      {{79, 1, true}},                               // ...but the last cell is on it
      {{10, 2, true}, {12, 9, false}, {13, 1, true}},  // a label left out leaves its room free
  };
  for (const auto& sequence : steps) {
    TimeLabelPlacer placer;
    for (const Placement& p : sequence) {
      EXPECT_EQ(placer.Place(p.column, p.width), p.placed) << p.column << " width " << p.width;
    }
  }
}

}  // namespace
}  // namespace plotlog
