#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "livelog/reading_collector.h"

namespace {

// The texts and values of the lines in a stream; a line ends only at a line feed.
std::vector<std::pair<std::string, double>> Collect(const std::string& stream) {
  livelog::ReadingTextCollector collector;
  std::vector<std::pair<std::string, double>> lines;
  for (unsigned char byte : stream) {
    if (collector.Feed(byte)) {
      lines.emplace_back(collector.text(), livelog::ParseReadingText(collector.text()));
      collector.Clear();
    }
  }
  return lines;
}

TEST(ReadingTextCollector, KeepsSixOfMinusPointSlashAndDigits) {
  struct Case {
    std::string stream;
    std::string text;
    double value;
  } cases[] = {
      {"23.5\r\n", "23.5", 23.5},
      {"\n", "", 0.0},
      {"\r\n", "", 0.0},
      {"-123.45\r\n", "-123.4", -123.4},
      {"12/05\r\n", "12/05", 0.0},
      {"+2 1.5\r\n", "21.5", 21.5},
      {"T=2x3,\x80\xff" "4\r\n", "234", 234.0},
      {"--5\n", "--5", 0.0},
      {"1.2.3\n", "1.2.3", 0.0},
      {"-\n", "-", 0.0},
      {".5\n", ".5", 0.5},
      {"-0\n", "-0", 0.0},
  };
  for (const Case& c : cases) {
    const auto lines = Collect(c.stream);
    ASSERT_EQ(lines.size(), 1u) << c.stream;
    EXPECT_EQ(lines[0].first, c.text) << c.stream;
    EXPECT_DOUBLE_EQ(lines[0].second, c.value) << c.stream;
  }
}

TEST(ReadingTextCollector, CarriageReturnAloneRunsOnIntoTheNextLine) {
  const auto lines = Collect("12\r34\r56\r\n7\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "123456");
  EXPECT_EQ(lines[1].first, "7");
}

}  // namespace
