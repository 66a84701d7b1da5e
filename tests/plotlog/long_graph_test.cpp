#include "plotlog/long_graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graph_test_support.h"
#include "plotlog/graph_layout.h"

namespace plotlog {
namespace {

using testing::GraphFixture;

// A long graph of readings made one at a time by `reading(j)`; a NaN from it stands for a line
// that is not a reading.
struct LongGraph {
  ColumnEnvelope envelope;
  LongGraphInput input;
  PlanarScreen screen;
  GraphLabels labels;

  LongGraph(std::int64_t count, const std::function<Reading(std::int64_t)>& reading, std::int32_t interval = 1,
            bool minutes = false) {
    envelope.Start(count);
    for (std::int64_t j = 0; j < count; ++j) {
      const Reading value = reading(j);
      if (value != value) {
        envelope.AddBadLine();
      } else {
        envelope.AddReading(value);
      }
    }
    input.envelope = &envelope;
    input.questions.reading_interval = interval;
    input.questions.interval_in_minutes = minutes;
  }
  LongGraph(const LongGraph&) = delete;  // input points into this object
  LongGraph& operator=(const LongGraph&) = delete;

  void Draw() { DrawLongGraph(input, screen, labels); }
  bool Lit(int x, int y) const { return screen.ColourAt(x, y) != 0; }
  bool AnyLit(int x_from, int y_from, int x_to, int y_to) const {
    for (int y = y_from; y <= y_to; ++y) {
      for (int x = x_from; x <= x_to; ++x) {
        if (Lit(x, y)) return true;
      }
    }
    return false;
  }
  double Scale() const { return VerticalScale(ValueSpan(envelope.low(), envelope.high())); }
  int Row(Reading value) const { return ReadingRow(value, envelope.low(), Scale()); }
};

constexpr Reading kBad = std::numeric_limits<Reading>::quiet_NaN();

// The point of the envelope: one reading in ten million that differs is drawn in full, from
// its own row to the flat line, in its own column.
TEST(LongGraphTest, AOneReadingSpikeAmongTenMillionIsDrawn) {
  constexpr std::int64_t kCount = 10'000'000;
  struct Case {
    std::int64_t spike_index;
    Reading spike;
  };
  const Case cases[] = {{0, 26.0}, {4'321'987, 26.0}, {kCount - 1, 26.0}, {7'777'777, 14.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spike_index);
    LongGraph g(kCount, [&](std::int64_t j) { return j == c.spike_index ? c.spike : 20.0; });
    ASSERT_TRUE(LongGraphFits(g.input));
    g.Draw();
    const int x = 39 + static_cast<int>(c.spike_index * 600 / kCount);
    const int spike_row = g.Row(c.spike);
    const int flat_row = g.Row(20.0);
    for (int y = std::min(spike_row, flat_row); y <= std::max(spike_row, flat_row); ++y) {
      EXPECT_TRUE(g.Lit(x, y)) << x << "," << y;
    }
    // Nowhere else does the line leave the flat rows (and the joins beside the spike).
    for (int col = 40; col <= 638; ++col) {
      if (col >= x - 2 && col <= x + 2) continue;
      ASSERT_FALSE(g.AnyLit(col, 1, col, flat_row - 1)) << col;
      ASSERT_FALSE(g.AnyLit(col, flat_row + 2, col, 422)) << col;
    }
  }
}

// The strokes of neighbouring columns join, however far apart their readings: a column of rows
// that are lit has no row missing between one column's readings and the next's.
TEST(LongGraphTest, NeighbouringColumnsAreJoined) {
  // Columns of two readings, alternately low and high, climbing: column c holds 10 + c % 2 x 50.
  LongGraph g(1200, [](std::int64_t j) { return 10.0 + static_cast<Reading>((j / 2) % 2) * 50.0; });
  g.Draw();
  const int low_row = g.Row(10.0);
  const int high_row = g.Row(60.0);
  ASSERT_LT(high_row + 100, low_row);
  // Between any two neighbouring columns, every row from the high reading to the low one is lit
  // in one of them.
  for (int x = 39; x < 638; ++x) {
    for (int y = high_row; y <= low_row; ++y) {
      ASSERT_TRUE(g.Lit(x, y) || g.Lit(x + 1, y)) << x << "," << y;
    }
  }
}

// Columns whose lines are all not readings leave a gap that nothing crosses; a column alone
// between gaps is drawn three pixels wide, as a lone reading is.
TEST(LongGraphTest, ColumnsWithoutReadingsAreGaps) {
  // Two lines a column. Columns 100 to 199 hold no reading but column 150; its reading is high.
  LongGraph g(1200, [](std::int64_t j) {
    const std::int64_t column = j / 2;
    if (column == 150) return 30.0;
    if (column >= 100 && column < 200) return kBad;
    return 20.0 + static_cast<Reading>(j % 3);
  });
  ASSERT_TRUE(LongGraphFits(g.input));
  g.Draw();
  // The gaps: columns 100 to 149 and 151 to 199 (x = 139 to 188, 190 to 238) are dark inside
  // the plot, but for the lone column's width and the pen's pixel left of column 200.
  EXPECT_FALSE(g.AnyLit(139, 1, 187, 422));
  EXPECT_FALSE(g.AnyLit(191, 1, 237, 422));
  // The lone column at x = 189, a pixel longer each end and three wide.
  const int row = g.Row(30.0);
  for (int x = 188; x <= 190; ++x) {
    for (int y = row - 1; y <= row + 1; ++y) EXPECT_TRUE(g.Lit(x, y)) << x << "," << y;
  }
  // The line on either side of the gap.
  EXPECT_TRUE(g.AnyLit(120, g.Row(22.0), 138, g.Row(20.0) + 1));
  EXPECT_TRUE(g.AnyLit(239, g.Row(22.0), 260, g.Row(20.0) + 1));
}

// The frame, the value axis and the rows of readings are those of the short graph of the same
// range; only the time axis and the line differ.
TEST(LongGraphTest, SharesTheShortGraphsFrameAndValueAxis) {
  const std::pair<Reading, Reading> ranges[] = {{18.4, 26.9}, {0.0, 100.0}, {-12.3, 4.1}, {21.0, 21.0}};
  for (auto [low, high] : ranges) {
    SCOPED_TRACE(::testing::Message() << low << " to " << high);
    LongGraph g(5000, [&](std::int64_t j) { return j == 2500 ? high : low; });
    g.Draw();
    GraphFixture short_graph({low, high}, 1);
    short_graph.Draw();
    // Left of the plot: the value ticks and labels, pixel for pixel (column 38 also holds the
    // pen's left copy of the data, which differs).
    for (int y = 0; y < 424; ++y) {
      for (int x = 0; x <= 37; ++x) ASSERT_EQ(g.Lit(x, y), short_graph.Lit(x, y)) << x << "," << y;
    }
    for (int x = 39; x <= 639; ++x) {
      ASSERT_TRUE(g.Lit(x, 0)) << x;
      ASSERT_TRUE(g.Lit(x, 423)) << x;
    }
    for (int y = 0; y <= 423; ++y) {
      ASSERT_TRUE(g.Lit(39, y)) << y;
      ASSERT_TRUE(g.Lit(639, y)) << y;
    }
    // The highest reading on the row the short graph draws it on.
    const int high_row = ReadingRow(high, low, ComputeGraphLayout(short_graph.input).vertical_scale);
    EXPECT_TRUE(short_graph.Lit(339, high_row));
    EXPECT_TRUE(g.Lit(39 + 2500 * 600 / 5000, high_row));
  }
}

std::vector<std::pair<std::string, int>> TimeLabels(const GraphLabels& labels) {
  std::vector<std::pair<std::string, int>> found;
  for (std::size_t i = 0; i < labels.count; ++i) {
    if (labels.items[i].row >= 27) found.emplace_back(std::string(labels.items[i].view()), labels.items[i].column);
  }
  return found;
}

TEST(LongGraphTest, TimeAxisCountsInTheChosenUnit) {
  // dumplog's largest memory at one reading a minute: 273 hours, a tick every 15.
  LongGraph g(16383, [](std::int64_t j) { return 20.0 + static_cast<Reading>(j % 50) / 10.0; }, 1, true);
  g.Draw();
  const auto labels = TimeLabels(g.labels);
  ASSERT_GE(labels.size(), 4u);
  EXPECT_EQ(labels[0], (std::pair<std::string, int>{"0", 4}));
  EXPECT_EQ(labels[1].first, "15");
  EXPECT_EQ(labels.back(), (std::pair<std::string, int>{"hours", 35}));
  // Every tick runs down to row 440, at the places the axis gives.
  const TimeAxis axis = LayOutTimeAxis(TimeAxisInputOf(g.input));
  for (std::size_t i = 0; i < axis.tick_count; ++i) {
    EXPECT_TRUE(g.Lit(axis.ticks[i].x, 440)) << axis.ticks[i].x;
    EXPECT_TRUE(g.Lit(axis.ticks[i].x, 430)) << axis.ticks[i].x;
  }
}

TEST(LongGraphTest, RefusesWhatCannotBeDrawnWhole) {
  struct Case {
    const char* name;
    std::int64_t count;
    std::int64_t fed;
    std::function<Reading(std::int64_t)> reading;
    bool fits;
  };
  const Case cases[] = {
      {"ordinary", 5000, 5000, [](std::int64_t) { return 20.0; }, true},
      {"fewer lines than counted", 5000, 4999, [](std::int64_t) { return 20.0; }, false},
      {"more lines than counted", 5000, 5001, [](std::int64_t) { return 20.0; }, false},
      {"no readings at all", 5000, 5000, [](std::int64_t) { return kBad; }, false},
      {"value labels past 7 characters", 5000, 5000,
       [](std::int64_t j) { return j == 0 ? 9999990.0 : 9999999.0; }, false},
      {"an infinite reading", 5000, 5000,
       [](std::int64_t j) { return j == 7 ? std::numeric_limits<Reading>::infinity() : 1.0; }, false},
  };
  for (const Case& c : cases) {
    LongGraph g(c.count, [](std::int64_t) { return 0.0; });
    g.envelope.Start(c.count);
    for (std::int64_t j = 0; j < c.fed; ++j) {
      const Reading value = c.reading(j);
      if (value != value) {
        g.envelope.AddBadLine();
      } else {
        g.envelope.AddReading(value);
      }
    }
    EXPECT_EQ(LongGraphFits(g.input), c.fits) << c.name;
    g.Draw();
    if (!c.fits) {
      EXPECT_EQ(g.labels.count, 0u) << c.name;
      EXPECT_FALSE(g.AnyLit(0, 0, 639, 479)) << c.name;
    }
  }
  LongGraphInput none;
  EXPECT_FALSE(LongGraphFits(none));
}

}  // namespace
}  // namespace plotlog

namespace plotlog {
namespace {

// Placed by clock time (--csv): readings every tenth column, 20 and 30 in turn, and a disconnect
// before the reading in column 300. An empty column is only time between readings.
struct ClockGraph {
  ColumnEnvelope envelope;
  ClockAxisInput clock{0, 599 * 60'000};
  LongGraphInput input;
  PlanarScreen screen;
  GraphLabels labels;

  explicit ClockGraph(bool disconnect) {
    envelope.Start(60);
    for (int column = 0; column < 600; column += 10) {
      if (column == 300 && disconnect) envelope.CutBefore(column);
      envelope.AddReadingAt(column, column % 20 == 0 ? 20.0 : 30.0);
    }
    input.envelope = &envelope;
    input.clock = &clock;
    DrawLongGraph(input, screen, labels);
  }
  bool AnyLit(int x_from, int x_to) const {
    for (int y = 1; y <= 422; ++y) {
      for (int x = x_from; x <= x_to; ++x) {
        if (screen.ColourAt(x, y) != 0) return true;
      }
    }
    return false;
  }
};

TEST(LongGraphTest, ByClockTimeReadingsAreJoinedAcrossTimeButNotAcrossADisconnect) {
  const ClockGraph joined(false);
  const ClockGraph cut(true);
  // Between the readings in columns 290 and 300 (x 329 and 339).
  EXPECT_TRUE(joined.AnyLit(331, 337));
  EXPECT_FALSE(cut.AnyLit(331, 337));
  // Elsewhere both cross the empty columns.
  EXPECT_TRUE(cut.AnyLit(41, 47));
  EXPECT_TRUE(cut.AnyLit(341, 347));
  // The axis shows clock times, 00:00 at the first reading, and names them.
  ASSERT_GT(LayOutClockAxis(cut.clock).tick_count, 0U);
  EXPECT_EQ(LayOutClockAxis(cut.clock).ticks[0].label(), "00:00");
  bool unit_named = false;
  for (std::size_t i = 0; i < cut.labels.count; ++i) {
    unit_named = unit_named || cut.labels.items[i].view() == ClockUnitName(ClockUnit::kTimeOfDay);
  }
  EXPECT_TRUE(unit_named);
}

}  // namespace
}  // namespace plotlog
