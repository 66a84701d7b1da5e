/*
 * Checks GraphArithmeticFits, which decides from a GraphInput whether a graph can be laid out
 * without non-finite values, 32-bit overflow or, with the true value axis, a label longer than 7
 * characters. Each GraphFixture finds the low and high readings and fills the input with the
 * interval and style. The classic style cuts long labels and draws bad lines as 0, so it accepts
 * inputs the true value axis refuses.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "graph_test_support.h"
#include "plotlog/graph_layout.h"

namespace plotlog {
namespace {

using testing::GraphFixture;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GraphArithmeticFitsTest, RefusesReadingsWhoseLayoutHasNoAnswer) {
  struct Case {
    const char* name;
    std::vector<Reading> readings;
    bool fits;
  };
  // The value span is the range plus a fifth: -0.8e308 to 0.8e308 gives 1.6e308, still finite, but
  // 1.92e308 with the fifth is past the largest double. The 32-bit limit is 2147483647: 3e9 passes
  // it, 0 to 2e9 spans 2.4e9, while -1e9 to 7e8 spans only 2.04e9.
  const Case cases[] = {
      {"ordinary", {18.4, 26.9, 21.0}, true},
      {"negative", {-40.0, -12.5}, true},
      {"a not-a-number reading", {20.0, kNaN, 21.0}, false},
      {"a first reading not a number", {kNaN, 20.0}, false},
      {"an infinite reading", {20.0, kInf}, false},
      {"a range whose fifth overflows", {-0.8e308, 0.8e308}, false},
      {"a range that itself overflows", {-1.7e308, 1.7e308}, false},
      {"a lowest reading beyond 32 bits", {3e9, 3e9 + 1.0}, false},
      {"a lowest reading beyond 32 bits below", {-3e9, -3e9 + 1.0}, false},
      {"a span whose whole number is beyond 32 bits", {0.0, 2e9}, false},
      {"a large but drawable span", {-1e9, 7e8}, true},
      {"value labels climbing past 32 bits", {2147483000.0, 2147484000.0}, false},
      {"value labels just inside 32 bits", {2147482000.0, 2147483000.0}, true},
      {"the lowest 32-bit whole number", {-2147483648.0, -2147483640.0}, true},
  };
  for (const Case& c : cases) {
    // The classic style is used so that only the arithmetic, not the label length, decides.
    GraphFixture g(c.readings, 5, /*minutes=*/false, GraphStyle::kClassic);
    EXPECT_EQ(GraphArithmeticFits(g.input), c.fits) << c.name;
  }
}

// The true value axis writes every label whole: a value that needs more than 7 characters would
// be cut into another number, so such files are refused rather than mislabelled.
TEST(GraphArithmeticFitsTest, TrueValueAxisNeedsWholeLabels) {
  struct Case {
    const char* name;
    std::vector<Reading> readings;
    bool fits;
  };
  // Readings 9999990 to 9999999 span 10.8, so ticks fall every 5 and reach 10000000, which needs 8
  // characters; -1000000 needs 8 as well.
  const Case cases[] = {
      {"ordinary", {18.4, 26.9, 21.0}, true},
      {"a not-a-number reading", {20.0, kNaN, 21.0}, false},
      {"labels up to 9999995", {9999980.0, 9999990.0}, true},
      {"a tick at 10000000", {9999990.0, 9999999.0}, false},
      {"labels down to -999995", {-999999.0, -999990.0}, true},
      {"a tick at -1000000", {-1000000.0, -999990.0}, false},
      {"labels the classic style cuts", {2147482000.0, 2147483000.0}, false},
      {"a large span", {-1e9, 7e8}, false},
  };
  for (const Case& c : cases) {
    GraphFixture g(c.readings, 5);
    EXPECT_EQ(GraphArithmeticFits(g.input), c.fits) << c.name;
  }
}

TEST(GraphArithmeticFitsTest, TrueValueAxisNeedsOneReading) {
  GraphFixture none({1.0, 2.0, 3.0}, 5);
  // With every line marked bad, the true value axis has no reading to give it a range.
  none.MarkBad({1, 2, 3});
  EXPECT_FALSE(GraphArithmeticFits(none.input));
  // The classic style draws their 0s.
  GraphFixture classic({1.0, 2.0, 3.0}, 5, /*minutes=*/false, GraphStyle::kClassic);
  classic.MarkBad({1, 2, 3});
  EXPECT_TRUE(GraphArithmeticFits(classic.input));
  // One reading among them is enough.
  GraphFixture one({1.0, 2.0, 3.0}, 5);
  one.MarkBad({1, 3});
  EXPECT_TRUE(GraphArithmeticFits(one.input));
}

TEST(GraphArithmeticFitsTest, NeedsOneToSixHundredReadings) {
  // 601 readings are one too many; dropping one leaves the 600 that are allowed.
  std::vector<Reading> many(601, 20.0);
  GraphFixture too_many(many, 1);
  EXPECT_FALSE(GraphArithmeticFits(too_many.input));
  many.pop_back();
  GraphFixture full(many, 1);
  EXPECT_TRUE(GraphArithmeticFits(full.input));

  // A default input has no readings at all.
  GraphInput none;
  EXPECT_FALSE(GraphArithmeticFits(none));
}

TEST(GraphArithmeticFitsTest, RefusedInputDrawsNothing) {
  // A span near 2.4e300 is far past 32 bits, so drawing leaves the whole 640 by 480 screen dark.
  GraphFixture g({-1e300, 1e300}, 5);
  g.Draw();
  EXPECT_FALSE(g.AnyLit(0, 0, 639, 479));
  EXPECT_EQ(g.labels.count, 0u);
}

// Once the check passes, the extremes still draw in one pass with the labels they should have.
TEST(GraphArithmeticFitsTest, AcceptedExtremesDraw) {
  GraphFixture g({2147482000.0, 2147483000.0}, 5, /*minutes=*/false, GraphStyle::kClassic);
  ASSERT_TRUE(GraphArithmeticFits(g.input));
  g.Draw();
  EXPECT_TRUE(g.Label("2147482"));  // 2147482000 cut to 7 characters
  // x = 339 is the second of the two readings; row 70 holds the higher one.
  EXPECT_TRUE(g.Lit(339, 70));

  GraphFixture wide({-1e9, 7e8}, 5, /*minutes=*/false, GraphStyle::kClassic);
  ASSERT_TRUE(GraphArithmeticFits(wide.input));
  wide.Draw();
  EXPECT_TRUE(wide.Lit(339, 70));
}

}  // namespace
}  // namespace plotlog
