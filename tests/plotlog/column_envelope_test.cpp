#include "plotlog/column_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace plotlog {
namespace {

// Reading j is the number j, so each column's lowest and highest reading name its first and
// last line. The expected columns come from the rule itself, index x 600 div count, in plain
// 64-bit arithmetic (the counts here are small).
TEST(ColumnEnvelopeTest, EachColumnHoldsExactlyItsShareOfTheLines) {
  for (std::int64_t count : {1, 7, 599, 600, 601, 1199, 1200, 1201, 16383, 100003}) {
    SCOPED_TRACE(count);
    ColumnEnvelope envelope(count);
    std::vector<std::int64_t> first(600, -1);
    std::vector<std::int64_t> last(600, -1);
    for (std::int64_t j = 0; j < count; ++j) {
      ASSERT_TRUE(envelope.AddReading(static_cast<Reading>(j)));
      const auto column = static_cast<std::size_t>(j * 600 / count);
      if (first[column] < 0) first[column] = j;
      last[column] = j;
    }
    EXPECT_TRUE(envelope.Complete());
    for (int c = 0; c < 600; ++c) {
      const EnvelopeColumn& column = envelope.column(c);
      const auto k = static_cast<std::size_t>(c);
      ASSERT_EQ(column.has_reading, first[k] >= 0) << c;
      if (!column.has_reading) continue;
      EXPECT_EQ(column.low, static_cast<Reading>(first[k])) << c;
      EXPECT_EQ(column.high, static_cast<Reading>(last[k])) << c;
    }
    EXPECT_EQ(envelope.low(), 0.0);
    EXPECT_EQ(envelope.high(), static_cast<Reading>(count - 1));
  }
}

// Counts far beyond what can be fed: the product index x 600 passes 64 bits from a count of
// about 1.5e16 on, and must not wrap.
TEST(ColumnEnvelopeTest, TheColumnRuleHoldsForCountsBeyondSixtyFourBitProducts) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t index;
    std::int64_t count;
    int column;
  };
  const Case cases[] = {
      {0, 1, 0},
      {599, 600, 599},
      {600, 601, 599},
      {1, 601, 0},
      {2, 601, 1},
      {kMax / 600, kMax / 600 + 1, 599},
      {kMax - 1, kMax, 599},
      {kMax / 2, kMax, 299},
      {kMax / 600, kMax, 0},
      {kMax / 600 + 1, kMax, 1},
      {(kMax / 600) * 599, kMax, 598},
      {(kMax / 600) * 599 + 600, kMax, 599},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnvelopeColumnOf(c.index, c.count), c.column) << c.index << " of " << c.count;
  }
  // Each column starts where the rule first gives it, for counts small and large.
  for (std::int64_t count : {std::int64_t{601}, std::int64_t{16383}, kMax / 600, kMax - 1, kMax}) {
    for (int c = 1; c < 600; ++c) {
      const std::int64_t start = FirstLineOfColumn(c, count);
      ASSERT_EQ(EnvelopeColumnOf(start, count), c) << count << " column " << c;
      ASSERT_EQ(EnvelopeColumnOf(start - 1, count), c - 1) << count << " column " << c;
    }
    EXPECT_EQ(FirstLineOfColumn(600, count), count);
  }
}

// Ten million flat readings and one that differs: the envelope keeps it in its column, and the
// readings are made one at a time, never held.
TEST(ColumnEnvelopeTest, KeepsOneReadingSpikeAmongTenMillion) {
  constexpr std::int64_t kCount = 10'000'000;
  struct Case {
    std::int64_t spike_index;
    Reading spike;
  };
  const Case cases[] = {{0, 35.5}, {5'000'000, 35.5}, {kCount - 1, 35.5}, {FirstLineOfColumn(300, kCount), -4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spike_index);
    ColumnEnvelope envelope(kCount);
    for (std::int64_t j = 0; j < kCount; ++j) envelope.AddReading(j == c.spike_index ? c.spike : 20.0);
    ASSERT_TRUE(envelope.Complete());
    const int spike_column = static_cast<int>(c.spike_index * 600 / kCount);
    for (int col = 0; col < 600; ++col) {
      const EnvelopeColumn& column = envelope.column(col);
      ASSERT_TRUE(column.has_reading);
      const bool spiked = col == spike_column;
      EXPECT_EQ(column.high, spiked && c.spike > 20.0 ? c.spike : 20.0) << col;
      EXPECT_EQ(column.low, spiked && c.spike < 20.0 ? c.spike : 20.0) << col;
    }
    EXPECT_EQ(envelope.low(), std::min(20.0, c.spike));
    EXPECT_EQ(envelope.high(), std::max(20.0, c.spike));
  }
}

// Lines that are not readings keep their place and take no part in a column or the range; a
// column of nothing else is a gap.
TEST(ColumnEnvelopeTest, BadLinesLeaveGapsAndStayOutOfTheRange) {
  constexpr std::int64_t kCount = 1200;  // two lines a column
  ColumnEnvelope envelope(kCount);
  for (std::int64_t j = 0; j < kCount; ++j) {
    // Column 10 wholly bad (lines 20, 21), column 11 half bad (line 22), and a bad line 0.
    const bool bad = j == 0 || j == 20 || j == 21 || j == 22;
    if (bad) {
      ASSERT_TRUE(envelope.AddBadLine());
    } else {
      ASSERT_TRUE(envelope.AddReading(j == 23 ? 50.0 : 10.0 + static_cast<Reading>(j % 2)));
    }
  }
  ASSERT_TRUE(envelope.Complete());
  EXPECT_TRUE(envelope.column(0).has_reading);
  EXPECT_EQ(envelope.column(0).low, 11.0);  // line 1 alone
  EXPECT_FALSE(envelope.column(10).has_reading);
  EXPECT_TRUE(envelope.column(11).has_reading);
  EXPECT_EQ(envelope.column(11).low, 50.0);
  EXPECT_EQ(envelope.column(11).high, 50.0);
  EXPECT_EQ(envelope.low(), 10.0);
  EXPECT_EQ(envelope.high(), 50.0);

  ColumnEnvelope none(700);
  for (int j = 0; j < 700; ++j) none.AddBadLine();
  EXPECT_TRUE(none.Complete());
  EXPECT_FALSE(none.HasReading());
}

// A file that changed between counting and reading is never taken for whole.
TEST(ColumnEnvelopeTest, IsCompleteOnlyWithExactlyTheCountedLines) {
  ColumnEnvelope envelope(1000);
  for (int j = 0; j < 999; ++j) envelope.AddReading(1.0);
  EXPECT_FALSE(envelope.Complete());
  EXPECT_EQ(envelope.lines_taken(), 999);
  EXPECT_TRUE(envelope.AddBadLine());
  EXPECT_TRUE(envelope.Complete());
  EXPECT_FALSE(envelope.AddReading(99.0));
  EXPECT_FALSE(envelope.Complete());
  EXPECT_EQ(envelope.high(), 1.0);  // the extra line was not kept

  envelope.Start(2000);  // starting over forgets all of it
  EXPECT_FALSE(envelope.HasReading());
  EXPECT_FALSE(envelope.column(0).has_reading);
  EXPECT_EQ(envelope.lines_taken(), 0);
  EXPECT_FALSE(ColumnEnvelope(0).Complete());
}

TEST(ColumnEnvelopeTest, NotesAReadingThatIsNotFinite) {
  ColumnEnvelope envelope(601);
  for (int j = 0; j < 601; ++j) envelope.AddReading(j == 300 ? std::numeric_limits<Reading>::quiet_NaN() : 1.0);
  EXPECT_TRUE(envelope.Complete());
  EXPECT_FALSE(envelope.AllFinite());
}

}  // namespace
}  // namespace plotlog
