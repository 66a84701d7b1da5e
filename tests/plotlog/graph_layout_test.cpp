#include "plotlog/graph_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graph_test_support.h"

namespace plotlog {
namespace {

using testing::GraphFixture;

TEST(GraphLayoutTest, TimeTickSpacingByReadingCount) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {1, 1},   {7, 1},   {10, 1},   {11, 5},   {12, 5},   {30, 5},
      {31, 10}, {50, 10}, {100, 20}, {240, 30}, {300, 40}, {600, 80}};
  for (auto [count, spacing] : cases) EXPECT_EQ(TimeTickSpacing(count), spacing) << count;
}

TEST(GraphLayoutTest, ValueTickSpacingByValueSpan) {
  const std::pair<double, std::int32_t> cases[] = {{1.0, 1},   {9.6, 1},    {10.2, 5},
                                                   {20.0, 5},  {28.8, 5},   {31.0, 10},
                                                   {72.0, 10}, {120.0, 20}, {169.6, 30}};
  for (auto [span, spacing] : cases) EXPECT_EQ(ValueTickSpacing(span), spacing) << span;
}

TEST(GraphLayoutTest, ValueSpanIsTheRangePlusAFifthAndAtLeastOne) {
  EXPECT_DOUBLE_EQ(ValueSpan(18.4, 26.9), 10.2);
  EXPECT_DOUBLE_EQ(ValueSpan(0.0, 100.0), 120.0);
  EXPECT_DOUBLE_EQ(ValueSpan(21.0, 21.0), 1.0);
  EXPECT_DOUBLE_EQ(ValueSpan(20.0, 20.5), 1.0);
  EXPECT_DOUBLE_EQ(ValueSpan(0.0, 5.0 / 6.0), 1.0);
}

TEST(GraphLayoutTest, RoundingGoesHalfAwayFromZero) {
  EXPECT_EQ(RoundToInt32(2.5), 3);
  EXPECT_EQ(RoundToInt32(-2.5), -3);
  EXPECT_EQ(RoundToInt32(2.49), 2);
  EXPECT_EQ(RoundToInt32(-0.4), 0);
}

TEST(DrawGraphTest, OneReading) {
  GraphFixture g({21.0}, 5, /*minutes=*/false, GraphStyle::kClassic);
  const GraphLayout layout = ComputeGraphLayout(g.input);
  EXPECT_DOUBLE_EQ(layout.value_span, 1.0);
  EXPECT_DOUBLE_EQ(layout.vertical_scale, 424.0);
  EXPECT_EQ(layout.horizontal_step, 600);
  EXPECT_EQ(layout.time_tick_spacing, 1);
  EXPECT_EQ(layout.value_tick_spacing, 1);

  g.Draw();
  // The frame.
  EXPECT_EQ(g.LitInRow(0, 0, 639).size(), 601u);
  const std::vector<int> right_edge = g.LitInColumn(639, 0, 479);
  EXPECT_EQ(right_edge.size(), 424u);
  EXPECT_EQ(right_edge.back(), 423);
  // One time tick at x = 39 down to row 440, one value tick on row 424 (below the time axis).
  EXPECT_EQ(g.LitInRow(430, 0, 639), std::vector<int>{39});
  EXPECT_TRUE(g.Lit(39, 440));
  EXPECT_FALSE(g.Lit(39, 441));
  EXPECT_EQ(g.LitInRow(424, 0, 60),
            (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                              25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
  // No data line: the inside of the frame stays dark.
  EXPECT_FALSE(g.AnyLit(40, 1, 638, 422));

  ASSERT_EQ(g.LabelTexts(), (std::vector<std::string_view>{"0", "seconds", "21"}));
  EXPECT_EQ(g.Label("0")->row, 27);
  EXPECT_EQ(g.Label("0")->column, 4);
  EXPECT_EQ(g.Label("seconds")->row, 28);
  EXPECT_EQ(g.Label("seconds")->column, 35);
  EXPECT_EQ(g.Label("21")->row, 24);
  EXPECT_EQ(g.Label("21")->column, 0);
}

TEST(DrawGraphTest, SevenReadingsHaveATimeTickPastTheLastReading) {
  GraphFixture g({20, 21, 22, 23, 22, 21, 20}, 10, /*minutes=*/true);
  EXPECT_EQ(ComputeGraphLayout(g.input).horizontal_step, 85);
  g.Draw();
  EXPECT_EQ(g.LitInRow(430, 0, 639), (std::vector<int>{39, 124, 209, 294, 379, 464, 549, 634}));
  // The last label, 70, would start in column 79 and lose what runs past it: it is left out,
  // where the classic style writes the "7" that fits.
  EXPECT_TRUE(g.Label("60"));
  EXPECT_FALSE(g.Label("7"));
  EXPECT_FALSE(g.Label("70"));
  EXPECT_TRUE(g.Label("minutes"));
  GraphFixture classic({20, 21, 22, 23, 22, 21, 20}, 10, /*minutes=*/true, GraphStyle::kClassic);
  classic.Draw();
  ASSERT_TRUE(classic.Label("7"));
  EXPECT_EQ(classic.Label("7")->column, 79);
  // The last reading stands at x = 549: nothing of the data line lies right of it.
  EXPECT_TRUE(g.Lit(549, 423));
  EXPECT_FALSE(g.AnyLit(550, 1, 638, 422));
  EXPECT_EQ(g.LitInRow(424, 550, 638), std::vector<int>{634});  // only the last time tick
}

TEST(DrawGraphTest, HundredReadingsAtIntervalFive) {
  std::vector<Reading> values;
  for (int k = 0; k < 100; ++k) values.push_back(20.0 + (k % 7) * 0.5);
  GraphFixture g(values, 5);
  EXPECT_EQ(ComputeGraphLayout(g.input).horizontal_step, 6);
  g.Draw();
  // Rows 425 to 431 hold nothing but the time ticks.
  EXPECT_EQ(g.LitInRow(428, 0, 639), (std::vector<int>{39, 159, 279, 399, 519}));
  const std::pair<const char*, int> labels[] = {
      {"0", 4}, {"100", 19}, {"200", 34}, {"300", 49}, {"400", 64}};
  for (auto [text, column] : labels) {
    ASSERT_TRUE(g.Label(text)) << text;
    EXPECT_EQ(g.Label(text)->row, 27) << text;
    EXPECT_EQ(g.Label(text)->column, column) << text;
  }
  EXPECT_FALSE(g.Label("500"));
}

// The classic picture: ticks on whole multiples of the rounded scale, labels on rows found by
// dividing by 17.
TEST(DrawGraphTest, ClassicValueTicksAtWholeScaleSteps) {
  struct Case {
    std::vector<Reading> readings;
    double scale;
    std::int32_t spacing;
    std::vector<int> tick_rows;                       // at x = 30, clear of the labels
    std::vector<std::pair<const char*, int>> labels;  // text and row, all in column 0
  };
  const Case cases[] = {
      {{18.4, 22.0, 26.9, 19.5}, 424.0 / 10.2, 5, {130, 340}, {{"25", 7}, {"20", 20}}},
      {{0.0, 100.0},
       424.0 / 120.0,
       20,
       {24, 104, 184, 264, 344, 424},
       {{"0", 24}, {"20", 20}, {"40", 15}, {"60", 10}, {"80", 6}, {"100", 1}}},
  };
  for (const Case& c : cases) {
    GraphFixture g(c.readings, 1, /*minutes=*/false, GraphStyle::kClassic);
    const GraphLayout layout = ComputeGraphLayout(g.input);
    EXPECT_NEAR(layout.vertical_scale, c.scale, 1e-12);
    EXPECT_EQ(layout.value_tick_spacing, c.spacing);
    g.Draw();
    EXPECT_EQ(g.LitInColumn(30, 0, 479), c.tick_rows);
    for (auto [text, row] : c.labels) {
      ASSERT_TRUE(g.Label(text, /*column=*/0)) << text;
      EXPECT_EQ(g.Label(text, 0)->row, row) << text;
    }
  }
}

TEST(DrawGraphTest, HighestReadingOfAFullRangeLiesOnRowSeventy) {
  GraphFixture g({0.0, 100.0}, 1);
  g.Draw();
  // Reading 2 at x = 339: the stroke ends on row 70, its lower twin on 71, the left one at 338.
  EXPECT_TRUE(g.Lit(339, 70));
  EXPECT_TRUE(g.Lit(339, 71));
  EXPECT_TRUE(g.Lit(338, 70));
  EXPECT_FALSE(g.AnyLit(40, 1, 638, 69));
  // The lowest reading on the time axis, its lower stroke one row below.
  EXPECT_TRUE(g.Lit(39, 423));
  EXPECT_TRUE(g.Lit(39, 424));
}

TEST(DrawGraphTest, EqualReadingsLieOnTheTimeAxis) {
  GraphFixture g({21.0, 21.0, 21.0, 21.0, 21.0}, 2);
  g.Draw();
  EXPECT_FALSE(g.AnyLit(40, 1, 638, 422));
  // The lower stroke of the data line runs from reading 1 (x = 39) to reading 5 (x = 519).
  EXPECT_EQ(g.LitInRow(424, 40, 638).size(), 519u - 40u + 1u);
  EXPECT_FALSE(g.Lit(520, 424));
}

TEST(DrawGraphTest, SmallRangeIsDrawnOnAOneDegreeSpan) {
  GraphFixture g({20.0, 20.5}, 1);
  g.Draw();
  EXPECT_TRUE(g.Lit(339, 211));
  EXPECT_FALSE(g.AnyLit(40, 1, 638, 210));
}

// 600 readings with one rise: a time tick every 80 readings.
std::vector<Reading> SixHundredReadings() {
  std::vector<Reading> values(600, 20.0);
  values[300] = 25.0;
  return values;
}

// The time labels (text row 27), left to right, with their text columns.
std::vector<std::pair<std::string_view, int>> TimeLabelsOf(const GraphFixture& g) {
  std::vector<std::pair<std::string_view, int>> found;
  for (std::size_t i = 0; i < g.labels.count; ++i) {
    if (g.labels.items[i].row == 27) found.emplace_back(g.labels.items[i].view(), g.labels.items[i].column);
  }
  return found;
}

TEST(DrawGraphTest, TimeLabelsDoNotWrapAtSixteenBits) {
  const std::vector<Reading> values = SixHundredReadings();
  struct Case {
    std::int32_t interval;
    int tick;
    const char* label;
    GraphStyle style = GraphStyle::kTrueValueAxis;
  };
  const Case cases[] = {
      {60, 560, "33600"},
      {-60, 560, "-33600"},
      // 48000000000, cut to the first 7 characters: only the classic style shows a cut number.
      {100000000, 480, "4800000", GraphStyle::kClassic},
  };
  for (const Case& c : cases) {
    GraphFixture g(values, c.interval, /*minutes=*/false, c.style);
    g.Draw();
    ASSERT_TRUE(g.Label(c.label)) << c.interval;
    EXPECT_EQ(g.Label(c.label)->column, (c.tick + 39) / 8);
    EXPECT_EQ(g.Label(c.label)->row, 27);
  }
}

// A time label that would be cut, to its 7 characters, by the screen's edge or by the next
// label, is left out with its tick kept: no label shows a number it does not mean. The classic
// style keeps writing what fits.
TEST(DrawGraphTest, TimeLabelsThatWouldBeCutAreLeftOut) {
  const std::vector<Reading> values = SixHundredReadings();
  struct Case {
    std::int32_t interval;
    bool minutes;
    std::vector<std::string_view> labels;  // the time labels, left to right
  };
  const Case cases[] = {
      // 80 x 2147483647 = 171798691760, which the classic style shows as 1717986.
      {2147483647, true, {"0"}},
      // Ticks every 80 readings: 8 digits from the second tick on, then from the last one on.
      {100000, false, {"0", "8000000"}},
      {20000, false, {"0", "1600000", "3200000", "4800000", "6400000", "8000000", "9600000"}},
  };
  for (const Case& c : cases) {
    GraphFixture g(values, c.interval, c.minutes);
    g.Draw();
    std::vector<std::string_view> time_labels;
    for (const auto& [text, column] : TimeLabelsOf(g)) time_labels.push_back(text);
    EXPECT_EQ(time_labels, c.labels) << c.interval;
    // Every tick is still drawn.
    EXPECT_EQ(g.LitInRow(430, 0, 639), (std::vector<int>{39, 119, 199, 279, 359, 439, 519, 599})) << c.interval;
  }
  GraphFixture classic(SixHundredReadings(), 2147483647, /*minutes=*/true, GraphStyle::kClassic);
  classic.Draw();
  EXPECT_TRUE(classic.Label("1717986"));
}

// Two labels that would touch, and so read as one number, are never both written: the earlier
// one stays.
TEST(DrawGraphTest, TimeLabelsNeverRunTogether) {
  // 301 readings: a tick every 40 readings, one pixel apart, so ticks are 5 cells apart; at 300
  // seconds the labels have 5 and 6 digits from the second tick on, so every other one is left
  // out, and the last, 168000 in column 74, would touch 156000.
  std::vector<Reading> values(301, 20.0);
  GraphFixture g(values, 300);
  g.Draw();
  EXPECT_EQ(TimeLabelsOf(g), (std::vector<std::pair<std::string_view, int>>{
                             {"0", 4}, {"12000", 9}, {"36000", 19}, {"60000", 29}, {"84000", 39}, {"108000", 49},
                             {"132000", 59}, {"156000", 69}}));
}

// A scale of about 2.6 rounds up to 3, so the ticks climb faster than the plot and the last
// ones land above row 0. Those ticks are cut off; a label whose text row is negative is left
// out, one on rows -16 to -1 (text row 0) is kept.
TEST(DrawGraphTest, ClassicValueTicksAboveTheScreenAreClipped) {
  struct Case {
    Reading low;
    std::vector<std::string_view> value_labels;
  };
  const Case cases[] = {
      // Multiples of 20 at i = 10, 30, ..., 150; i = 150 gives y = -26, text row -1.
      {10.0, {"20", "40", "60", "80", "100", "120", "140"}},
      // Multiples of 20 at i = 5, 25, ..., 145; i = 145 gives y = -11, text row 0.
      {15.0, {"20", "40", "60", "80", "100", "120", "140", "160"}},
  };
  for (const Case& c : cases) {
    GraphFixture g({c.low, c.low + 136.0}, 1, /*minutes=*/false, GraphStyle::kClassic);
    const GraphLayout layout = ComputeGraphLayout(g.input);
    ASSERT_EQ(RoundToInt32(layout.vertical_scale), 3);
    ASSERT_EQ(layout.value_tick_spacing, 20);
    ASSERT_TRUE(GraphArithmeticFits(g.input));
    g.Draw();
    std::vector<std::string_view> texts = g.LabelTexts();
    texts.erase(texts.begin(), texts.begin() + 3);  // "0", "1" at the time ticks, "seconds"
    EXPECT_EQ(texts, c.value_labels) << c.low;
    if (c.low == 15.0) {
      EXPECT_EQ(g.Label("160")->row, 0);
    }
  }
}

TEST(DrawGraphTest, LabelsFollowTheirTicksInDrawingOrder) {
  GraphFixture g({0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0, 110.0}, 3);
  g.Draw();
  EXPECT_EQ(g.LabelTexts(), (std::vector<std::string_view>{"0", "15", "30", "seconds", "0", "20",
                                                           "40", "60", "80", "100", "120"}));
}

TEST(DrawGraphTest, RedrawingGivesTheSamePicture) {
  GraphFixture g({5.0, -3.0, 12.5}, 7);
  g.Draw();
  const PlanarScreen first = g.screen;
  const std::size_t first_labels = g.labels.count;
  g.Draw();
  for (int p = 0; p < PlanarScreen::kPlaneCount; ++p) EXPECT_EQ(g.screen.plane(p), first.plane(p));
  EXPECT_EQ(g.labels.count, first_labels);
}

// The value ticks as drawn: the rows at x = 35 (every tick reaches it, clear of labels of up to
// three characters) that carry no data line, from the bottom up.
std::vector<int> ValueTickRows(const GraphFixture& g) {
  std::vector<int> rows = g.LitInColumn(35, 0, 423);
  return {rows.rbegin(), rows.rend()};
}

std::vector<std::pair<std::string, int>> ValueLabels(const GraphFixture& g) {
  std::vector<std::pair<std::string, int>> found;
  for (std::size_t i = 0; i < g.labels.count; ++i) {
    const GraphLabel& label = g.labels.items[i];
    if (label.column == 0 && label.row <= 26) found.emplace_back(std::string(label.view()), label.row);
  }
  return found;
}

// The faults the true value axis mends: with readings 0 and 100 the reading 100 is drawn on row
// 70, and its tick must be there too; with readings from 2.5 to 6.5 every label stood half a
// degree off.
TEST(TrueValueAxisTest, TicksStandOnTheRowsTheirValuesAreDrawnOn) {
  struct Case {
    std::vector<Reading> readings;
    std::vector<int> tick_rows;                        // bottom up
    std::vector<std::pair<std::string, int>> labels;  // text and text row, bottom up
  };
  const Case cases[] = {
      {{0.0, 100.0},
       {423, 352, 282, 211, 140, 70},
       {{"0", 26}, {"20", 22}, {"40", 17}, {"60", 13}, {"80", 8}, {"100", 4}}},
      {{2.5, 3.0, 4.0, 5.0, 6.0, 6.5},
       {379, 290, 202, 114, 25},
       {{"3", 23}, {"4", 18}, {"5", 12}, {"6", 7}, {"7", 1}}},
      {{18.4, 22.0, 26.9, 19.5}, {356, 149}, {{"20", 22}, {"25", 9}}},
      {{-12.3, 4.1}, {373, 266, 158, 50}, {{"-10", 23}, {"-5", 16}, {"0", 9}, {"5", 3}}},
  };
  for (const Case& c : cases) {
    GraphFixture g(c.readings, 1);
    g.Draw();
    EXPECT_EQ(ValueTickRows(g), c.tick_rows) << c.readings.front();
    EXPECT_EQ(ValueLabels(g), c.labels) << c.readings.front();
  }
  // Reading 2 of the first case, 100, is drawn on the row of the tick labelled 100.
  GraphFixture full({0.0, 100.0}, 1);
  full.Draw();
  EXPECT_TRUE(full.Lit(339, 70));
  EXPECT_FALSE(full.AnyLit(40, 1, 638, 69));
}

// For any range: each multiple of the spacing whose reading would be drawn on the plot has a
// tick on exactly that row, and its label in the text cell that holds the row.
TEST(TrueValueAxisTest, EveryTickAgreesWithTheDataLineAndItsLabel) {
  const std::pair<Reading, Reading> ranges[] = {
      {21.0, 21.0},   {20.0, 20.5},  {20.3, 20.8},  {-0.4, 0.4},   {18.4, 26.9},  {-40.0, -12.5},
      {0.0, 7.9},     {0.0, 8.5},    {3.3, 28.1},   {-99.9, 99.9}, {0.0, 140.6},  {12.0, 612.0},
      {999.0, 1003.5}, {-0.05, 0.05}, {32.0, 212.0}, {-273.1, 1000.0},
  };
  for (const auto& [low, high] : ranges) {
    SCOPED_TRACE(::testing::Message() << low << " to " << high);
    GraphFixture g({low, high}, 1);
    ASSERT_TRUE(GraphArithmeticFits(g.input));
    g.Draw();
    const GraphLayout layout = ComputeGraphLayout(g.input);
    std::vector<int> expected_rows;
    std::vector<std::pair<std::string, int>> expected_labels;
    for (std::int64_t value = -2000; value <= 2000; ++value) {
      if (value % layout.value_tick_spacing != 0) continue;
      const std::int32_t row = ReadingRow(static_cast<double>(value), g.input.low_reading, layout.vertical_scale);
      if (row < 0 || row > 423) continue;
      expected_rows.push_back(row);
      expected_labels.emplace_back(std::to_string(value), row / 16);
    }
    ASSERT_FALSE(expected_rows.empty());
    EXPECT_EQ(ValueLabels(g), expected_labels);
    for (std::size_t i = 0; i < expected_rows.size(); ++i) {
      const std::size_t length = expected_labels[i].first.size();
      // The tick runs from just right of its label's text to the value axis.
      const int left = std::clamp(static_cast<int>(8 * length), 10, 32);
      for (int x = left; x <= 39; ++x) EXPECT_TRUE(g.Lit(x, expected_rows[i])) << x << "," << expected_rows[i];
    }
    // The lowest and highest readings on their rows, as the ticks reckon rows.
    EXPECT_TRUE(g.Lit(339, ReadingRow(high, g.input.low_reading, layout.vertical_scale)));
    EXPECT_TRUE(g.Lit(39, ReadingRow(low, g.input.low_reading, layout.vertical_scale)));
  }
}

TEST(TrueValueAxisTest, OneReadingHasOneTickOnTheTimeAxis) {
  GraphFixture g({21.0}, 5);
  g.Draw();
  EXPECT_EQ(ValueTickRows(g), std::vector<int>{423});
  EXPECT_EQ(ValueLabels(g), (std::vector<std::pair<std::string, int>>{{"21", 26}}));
  // Right of its label nothing lies below the plot but the time tick: the classic tick on row
  // 424 is gone.
  EXPECT_EQ(g.LitInRow(424, 16, 639), std::vector<int>{39});
  // A file of one reading still has no data line.
  EXPECT_FALSE(g.AnyLit(40, 1, 638, 422));
}

// The data line breaks at a line that is not a reading, and the range leaves it out: with its 0
// taken in, every reading would be squeezed into the top of the plot.
TEST(BadLinesTest, BreakTheDataLineAndStayOutOfTheRange) {
  GraphFixture g({20.0, 21.0, 0.0, 23.0, 24.0}, 1);
  g.MarkBad({3});
  EXPECT_DOUBLE_EQ(g.input.low_reading, 20.0);
  EXPECT_DOUBLE_EQ(g.input.high_reading, 24.0);
  g.Draw();
  // Readings at x = 39, 159, 279, 399, 519. Segments 1-2 and 4-5 are drawn, none reaches
  // from reading 2 to reading 4 (the left stroke of segment 4-5 lies on column 398); row 423
  // is the time axis.
  EXPECT_TRUE(g.Lit(39, 423));
  EXPECT_TRUE(g.Lit(159, ReadingRow(21.0, 20.0, ComputeGraphLayout(g.input).vertical_scale)));
  EXPECT_TRUE(g.AnyLit(100, 1, 150, 422));
  EXPECT_FALSE(g.AnyLit(160, 1, 397, 422));
  EXPECT_TRUE(g.AnyLit(400, 1, 519, 422));
}

// A reading with lines that are not readings on both sides (or one such line and the end of the
// file) is drawn as a 3 x 3 dot on its place, so that a reading is never lost.
TEST(BadLinesTest, AReadingWithNoNeighbourIsADot) {
  GraphFixture g({20.0, 0.0, 22.0, 0.0, 24.0, 25.0}, 1);
  g.MarkBad({2, 4});
  g.Draw();
  const GraphLayout layout = ComputeGraphLayout(g.input);
  ASSERT_EQ(layout.horizontal_step, 100);
  const auto dot_at = [&](int x, Reading value) {
    const int y = ReadingRow(value, g.input.low_reading, layout.vertical_scale);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) EXPECT_TRUE(g.Lit(x + dx, y + dy)) << x + dx << "," << y + dy;
    }
    // Nothing else near it: no segment leads to it.
    EXPECT_FALSE(g.AnyLit(x + 2, 1, x + 60, 422));
    EXPECT_FALSE(g.AnyLit(x - 60, y - 20, x - 2, y + 20));
  };
  dot_at(239, 22.0);  // reading 3, between the bad lines 2 and 4
  // Reading 1 has the end of the file on one side and a bad line on the other: a dot as well
  // (left of it lies the value axis).
  const int y1 = ReadingRow(20.0, g.input.low_reading, layout.vertical_scale);
  EXPECT_TRUE(g.Lit(40, y1 - 1));
  EXPECT_FALSE(g.AnyLit(42, 300, 100, 422));
  // Readings 5 and 6 (x = 439 and 539) are joined by a segment, with no dot: the dot's corners
  // left of reading 5 stay dark.
  const int y5 = ReadingRow(24.0, g.input.low_reading, layout.vertical_scale);
  EXPECT_TRUE(g.Lit(439, y5));
  EXPECT_TRUE(g.Lit(539, ReadingRow(25.0, g.input.low_reading, layout.vertical_scale)));
  EXPECT_FALSE(g.Lit(438, y5 - 1));
  EXPECT_FALSE(g.Lit(438, y5 + 1));
}

TEST(BadLinesTest, TheClassicStyleDrawsThemAsZero) {
  GraphFixture g({20.0, 0.0, 22.0}, 1, /*minutes=*/false, GraphStyle::kClassic);
  g.MarkBad({2});
  EXPECT_DOUBLE_EQ(g.input.low_reading, 0.0);
  g.Draw();
  // Reading 2 at x = 239 lies on the time axis; the line climbs to it from both sides.
  EXPECT_TRUE(g.Lit(239, 423));
  EXPECT_TRUE(g.AnyLit(100, 100, 200, 400));
  EXPECT_TRUE(g.AnyLit(280, 100, 400, 400));
}

TEST(GraphInputTest, TakesEntriesOneToCountOfTheTable) {
  ReadingTable table;
  table.entries[0] = 999.0;
  table.entries[1] = 1.0;
  table.entries[2] = 2.0;
  table.entries[3] = 3.0;
  table.count = 3;
  table.low = 1.0;
  table.high = 3.0;
  table.bad[2] = true;
  const GraphInput input = GraphInputOf(table, GraphQuestions{true, 15}, GraphStyle::kClassic);
  ASSERT_EQ(input.readings.size(), 3u);
  EXPECT_EQ(input.readings[0], 1.0);
  EXPECT_EQ(input.readings[2], 3.0);
  EXPECT_TRUE(input.interval_in_minutes);
  EXPECT_EQ(input.reading_interval, 15);
  EXPECT_EQ(input.style, GraphStyle::kClassic);
  ASSERT_EQ(input.bad.size(), 3u);
  EXPECT_TRUE(input.bad[1]);
  EXPECT_FALSE(input.bad[0] || input.bad[2]);

  table.count = 700;  // counted past the table's room
  EXPECT_FALSE(GraphArithmeticFits(GraphInputOf(table, {}, GraphStyle::kTrueValueAxis)));
  table.count = 0;
  EXPECT_FALSE(GraphArithmeticFits(GraphInputOf(table, {}, GraphStyle::kTrueValueAxis)));
}

}  // namespace
}  // namespace plotlog
