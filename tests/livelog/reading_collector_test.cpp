#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "livelog/reading_collector.h"

namespace {

constexpr std::optional<double> kNotAReading;

// The texts and values of the lines in a stream; a line ends only at a line feed.
std::vector<std::pair<std::string, std::optional<double>>> Collect(const std::string& stream) {
  livelog::ReadingTextCollector collector;
  std::vector<std::pair<std::string, std::optional<double>>> lines;
  for (unsigned char byte : stream) {
    if (collector.Feed(byte)) {
      lines.emplace_back(collector.text(), livelog::ParseReadingText(collector.text()));
      collector.Clear();
    }
  }
  return lines;
}

// A line with no temperature in it (empty, noise, a broken number) is not a reading, never 0.
TEST(ReadingTextCollector, KeepsSixOfMinusPointSlashAndDigits) {
  struct Case {
    std::string stream;
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"23.5\r\n", "23.5", 23.5},
      {"\n", "", kNotAReading},
      {"\r\n", "", kNotAReading},
      {"ERR\r\n", "", kNotAReading},
      {"-123.45\r\n", "-123.4", -123.4},
      {"12/05\r\n", "12/05", kNotAReading},
      {"+2 1.5\r\n", "21.5", 21.5},
      {"T=2x3,\x80\xff" "4\r\n", "234", 234.0},
      {"--5\n", "--5", kNotAReading},
      {"1.2.3\n", "1.2.3", kNotAReading},
      {"-\n", "-", kNotAReading},
      {".5\n", ".5", 0.5},
      {"-0\n", "-0", 0.0},
  };
  for (const Case& c : cases) {
    const auto lines = Collect(c.stream);
    ASSERT_EQ(lines.size(), 1u) << c.stream;
    EXPECT_EQ(lines[0].first, c.text) << c.stream;
    ASSERT_EQ(lines[0].second.has_value(), c.value.has_value()) << c.stream;
    if (c.value) {
      EXPECT_DOUBLE_EQ(*lines[0].second, *c.value) << c.stream;
    }
  }
}

TEST(ReadingTextCollector, CarriageReturnAloneRunsOnIntoTheNextLine) {
  const auto lines = Collect("12\r34\r56\r\n7\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "123456");
  EXPECT_EQ(lines[1].first, "7");
}

}  // namespace
