/*
 * Tests how a FROM:TO option text becomes a range of line numbers, and how that range becomes a
 * selection of a file's lines. ParseReadingRange must accept whole numbers up to the largest
 * std::int64_t, leading zeros included, and refuse anything else with a message that names the
 * rule that refused it. SelectLines takes an optional range and the file's line count and gives
 * the first line, the count and whether the range was cut at the file's end, or an error.
 * LineSelection's Holds and IndexOf then turn a file line number into a position counted from 0
 * within the selection.
 */
#include "plotlog/reading_range_option.h"

#include <gtest/gtest.h>

#include <string_view>

namespace plotlog {
namespace {

TEST(ReadingRangeOptionTest, ParsesTwoLineNumbers) {
  struct Case {
    std::string_view text;
    std::int64_t first;
    std::int64_t last;
  };
  // 9223372036854775807 is the largest std::int64_t, and it must be taken as FROM and as TO; 0007
  // shows that leading zeros are read as the number they pad.
  const Case cases[] = {
      {"1:10", 1, 10},
      {"5:5", 5, 5},
      {"0007:8", 7, 8},
      {"1:9223372036854775807", 1, 9223372036854775807},
      {"9223372036854775807:9223372036854775807", 9223372036854775807, 9223372036854775807},
  };
  for (const Case& c : cases) {
    const ReadingRangeParse parse = ParseReadingRange(c.text);
    EXPECT_TRUE(parse.error.empty()) << c.text << ": " << parse.error;
    EXPECT_EQ(parse.range.first, c.first) << c.text;
    EXPECT_EQ(parse.range.last, c.last) << c.text;
  }
}

TEST(ReadingRangeOptionTest, RefusesWhatIsNotARangeWithAReason) {
  struct Case {
    std::string_view text;
    std::string_view reason;  // a part of the message
  };
  // Each reason only has to be found somewhere in the error. A sign, a blank or a point makes a
  // side not a whole number, a second colon puts the fault in TO, and anything above the largest
  // std::int64_t is beyond.
  const Case cases[] = {
      {"", "FROM:TO"},
      {"15", "FROM:TO"},
      {":5", "FROM is not a whole number"},
      {"5:", "TO is not a whole number"},
      {"a:5", "FROM is not a whole number"},
      {"+1:5", "FROM is not a whole number"},
      {"-1:5", "FROM is not a whole number"},
      {" 1:5", "FROM is not a whole number"},
      {"1:5 ", "TO is not a whole number"},
      {"1.5:3", "FROM is not a whole number"},
      {"1:2:3", "TO is not a whole number"},
      {"0:5", "FROM is 0"},
      {"1:0", "TO is 0"},
      {"5:3", "FROM is above TO"},
      {"9223372036854775808:9223372036854775809", "FROM is beyond"},
      {"1:99999999999999999999", "TO is beyond"},
  };
  for (const Case& c : cases) {
    const ReadingRangeParse parse = ParseReadingRange(c.text);
    EXPECT_NE(parse.error.find(c.reason), std::string_view::npos) << '"' << c.text << "\" gave " << parse.error;
  }
}

TEST(ReadingRangeOptionTest, SelectsTheLinesOfTheFile) {
  struct Case {
    const char* name;
    bool has_range;
    ReadingRange range;
    std::int64_t line_count;
    std::int64_t first_line;
    std::int64_t count;
    bool cut_at_end;
    bool refused;
  };
  const Case cases[] = {
      {"the whole file", false, {}, 16383, 1, 16383, false, false},
      {"inside the file", true, {1001, 2000}, 16383, 1001, 1000, false, false},
      {"to the last line", true, {2, 16383}, 16383, 2, 16382, false, false},
      {"past the last line", true, {16000, 20000}, 16383, 16000, 384, true, false},
      {"one line at the end", true, {16383, 16383}, 16383, 16383, 1, false, false},
      {"from past the end", true, {16384, 20000}, 16383, 0, 0, false, true},
      {"an empty file", false, {}, 0, 0, 0, false, true},
      {"the largest numbers", true, {9223372036854775806, 9223372036854775807}, 9223372036854775807,
       9223372036854775806, 2, false, false},
  };
  for (const Case& c : cases) {
    // A null range stands for the whole file.
    const LineSelectionResult result = SelectLines(c.has_range ? &c.range : nullptr, c.line_count);
    EXPECT_EQ(!result.error.empty(), c.refused) << c.name;
    // The selection of a refused case is not checked.
    if (c.refused) continue;
    EXPECT_EQ(result.selection.first_line, c.first_line) << c.name;
    EXPECT_EQ(result.selection.count, c.count) << c.name;
    EXPECT_EQ(result.cut_at_end, c.cut_at_end) << c.name;
  }
}

TEST(ReadingRangeOptionTest, MapsFileLinesToEnvelopeLines) {
  const LineSelection selection{1001, 1000};
  EXPECT_FALSE(selection.Holds(1000));
  EXPECT_TRUE(selection.Holds(1001));
  EXPECT_EQ(selection.IndexOf(1001), 0);
  EXPECT_TRUE(selection.Holds(2000));
  EXPECT_EQ(selection.IndexOf(2000), 999);
  EXPECT_FALSE(selection.Holds(2001));
}

}  // namespace
}  // namespace plotlog
