/*
 * Tests ParseIntegerWord on decimal and $-prefixed hexadecimal words, with a sign allowed before
 * either form, and FormatInteger's right-justified padding.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/integer_answer.h"

namespace {

struct WordCase {
  const char* word;
  std::optional<std::int32_t> value;
};

TEST(ParseIntegerWord, AcceptsDecimalAndHexadecimalWithinThirtyTwoBits) {
  // $FFFFFFFF gives -1 because a hex word fills all 32 bits and is read as signed, while the
  // decimal 2147483648 is out of range and refused.
  const WordCase cases[] = {
      {"42", 42},
      {"$1F", 31},
      {"+7", 7},
      {"-3", -3},
      {"4x", std::nullopt},
      {"32768", 32768},
      {"65536", 65536},
      {"70000", 70000},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$123456789", std::nullopt},
      {"$", std::nullopt},
      {"-", std::nullopt},
      {"-$10", -16},
      {"1.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const WordCase& c : cases) EXPECT_EQ(ParseIntegerWord(c.word), c.value) << c.word;
}

// The width is only a minimum: a longer number, sign included, is printed whole.
TEST(FormatInteger, RightJustifiesWithoutCutting) {
  EXPECT_EQ(FormatInteger(7, 5).view(), "    7");
  EXPECT_EQ(FormatInteger(123456, 5).view(), "123456");
  EXPECT_EQ(FormatInteger(-12, 0).view(), "-12");
  EXPECT_EQ(FormatInteger(0, 1).view(), "0");
  EXPECT_EQ(FormatInteger(-40000, 5).view(), "-40000");
}

}  // namespace
