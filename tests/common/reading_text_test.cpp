/*
 * Tests the reading text both ways: FormatReading turns a double into right-aligned text with one
 * decimal, and ParseReadingField turns a field into a value or a 1-based error position, with 0
 * meaning success. A round-trip sweep ties the two together, and a seeded random sweep checks the
 * formatter against the exact decimal rounding of snprintf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/reading_text.h"

namespace {

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatReading, GivesSixColumnsOneDecimalHalvesAwayFromZero) {
  // Text is padded to six columns but grows rather than being cut, so 12345.6 takes seven. Exact
  // halves such as 0.25 or -5.25 round away from zero. A small negative such as -0.04 keeps its
  // minus sign on 0.0, while -0.0 itself prints unsigned.
  const FormatCase cases[] = {
      {23.5, "  23.5"},   {-17.8, " -17.8"},  {0.0, "   0.0"},   {0.25, "   0.3"},    {-0.04, "  -0.0"},
      {9.96, "  10.0"},   {-127.5, "-127.5"}, {999.96, "1000.0"}, {12345.6, "12345.6"}, {100.0, " 100.0"},
      {-999.9, "-999.9"}, {0.04, "   0.0"},  {-0.0, "   0.0"},  {-5.25, "  -5.3"},   {10.25, "  10.3"},
      {23.25, "  23.3"},  {1e6 + 0.75, "1000000.8"},  {0.05, "   0.1"}, {-0.25, "  -0.3"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatReading(c.value).view(), c.text) << "value " << c.value;
  }
}

TEST(FormatReading, NeverCutsLargeValues) {
  // 1.7e38 has 39 integer digits; with the point and one decimal, the text is 41 characters.
  const std::string text(FormatReading(1.7e38).view());
  EXPECT_EQ(text.size(), 41u);
  EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

struct ParseCase {
  const char* field;
  double value;
  int error_position;
};

TEST(ParseReadingField, ReadsGoodFieldsAndPlacesFaults) {
  // On error the value is 0. The position is either that of the first bad character (3 for "12a"),
  // or one past the end when the field stops early ("5E" gives 3) or leaves the range ("2E38"
  // gives 5). A lone "." reads as 0, and values too small to hold read as 0 with no error.
  const ParseCase cases[] = {
      {"  23.5", 23.5, 0}, {"-0.5", -0.5, 0},   {"+7", 7.0, 0},    {"2.5E1", 25.0, 0},  {"12a", 0, 3},
      {"23.5 ", 0, 5},     {"1.2.3", 0, 4},     {"abc", 0, 1},     {"", 0, 1},          {"      ", 0, 7},
      {"123456.", 123456.0, 0}, {"-12.345", -12.345, 0}, {"5.", 5.0, 0}, {".5", 0.5, 0}, {".", 0.0, 0},
      {"-.", 0.0, 0},      {"+", 0, 2},         {"5E", 0, 3},      {"5E+", 0, 4},       {"5Ex", 0, 3},
      {"1E$1F", 1e31, 0},   {"1E$3F", 0, 6},  {"1e-2", 0.01, 0},   {"1E64", 0, 5},    {"\t5", 0, 1},       {"5\n", 0, 2},
      {"1E$", 0, 4},       {"1E$G", 0, 4},      {"E5", 0, 1},      {"2E38", 0, 5},      {"1E-40", 0.0, 0},
      {" -0", 0.0, 0},     {"1.7E38", 1.7e38, 0},  {"0.0000000000000000000000000000000000000001", 0.0, 0},
  };
  for (const ParseCase& c : cases) {
    const ParsedReading parsed = ParseReadingField(c.field);
    EXPECT_EQ(parsed.error_position, c.error_position) << "field '" << c.field << "'";
    EXPECT_DOUBLE_EQ(parsed.value, c.value) << "field '" << c.field << "'";
  }
}

TEST(ParseReadingField, ValuesBeyondEveryRangeAreFaults) {
  // 401 significant digits times 10^63 lies beyond every range, so the position is one past the
  // end of the field.
  const std::string huge = "2" + std::string(400, '0') + "E63";
  EXPECT_EQ(ParseReadingField(huge).error_position, static_cast<int>(huge.size()) + 1);
  const std::string tiny = "0." + std::string(400, '0') + "1E-63";
  EXPECT_EQ(ParseReadingField(tiny).error_position, 0);
  EXPECT_EQ(ParseReadingField(tiny).value, 0.0);
}

TEST(ParseReadingField, ZeroIsNeverNegative) {
  // A negative field that reads as zero, whether exactly or by underflow, gives positive zero.
  EXPECT_FALSE(std::signbit(ParseReadingField("-0.0").value));
  EXPECT_FALSE(std::signbit(ParseReadingField("-1E-45").value));
}

TEST(ReadingText, EveryWrittenTextReadsBackWithinItsPrecision) {
  // Starting at -9999.9 in steps of 13.37, every text fits in seven characters. Each reads back
  // within 0.05, which is half its last decimal, plus a small margin for binary error.
  for (double v = -9999.9; v <= 99999.9; v += 13.37) {
    const ReadingText text = FormatReading(v);
    ASSERT_LE(text.length, 7u);
    const ParsedReading back = ParseReadingField(text.view());
    ASSERT_EQ(back.error_position, 0) << text.view();
    EXPECT_NEAR(back.value, v, 0.05 + 1e-9) << text.view();
  }
}

TEST(CelsiusToFahrenheit, MultipliesDividesThenAdds) {
  EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(0.0), 32.0);
  EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(25.0), 77.0);
  // -24.5 × 9 = -220.5, then / 5 = -44.1, then + 32 = -12.1.
  EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-24.5), -12.1);
  EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(50.5625), 123.0125);
}

}  // namespace

namespace {

// The quick whole-number route must give exactly what exact decimal rounding gives.
TEST(FormatReading, AgreesWithExactRoundingEverywhere) {
  std::uint64_t state = 12345;
  auto next = [&state] {
    // This is a 64-bit linear congruential generator with a fixed seed, so every run tests the
    // same values; unsigned overflow wraps by definition.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    const int exponent = static_cast<int>(next() % 30) - 10;
    double value = static_cast<double>(next() % 1000000007) / 1000000007.0 * std::pow(10.0, exponent);
    // Takes the double just below the half between two one-decimal values, on the side toward
    // zero, which exact rounding takes down.
    if (i % 3 == 0) value = std::nextafter(std::round(value * 10.0) / 10.0 + 0.05, 0.0);  // near halves
    if (i % 2 == 0) value = -value;
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.1f", std::fabs(value));
    const std::string text(FormatReading(value).view());
    // Leading spaces and the sign are stripped, because snprintf was given only the magnitude.
    const std::string digits = text.substr(text.find_first_not_of(" -"));
    // If |value| × 4 is odd, the value is exactly a half at the second decimal; for example, 0.25
    // × 4 = 1. snprintf may round these to even, so they are skipped here.
    if (std::fmod(std::fabs(value) * 4.0, 2.0) == 1.0) continue;  // exact halves: away from zero, checked above
    ASSERT_EQ(digits, exact) << std::hexfloat << value;
  }
}

}  // namespace
