#include "plotlog/reading_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace plotlog {
namespace {

void ExpectSameAsFullConversion(std::string_view text) {
  const ParsedReading quick = ParseDrawnField(text);
  const ParsedReading full = ParseReadingField(text);
  EXPECT_EQ(quick.error_position, full.error_position) << "'" << text << "'";
  // Bit for bit: the sign of a zero included.
  EXPECT_EQ(std::signbit(quick.value), std::signbit(full.value)) << "'" << text << "'";
  EXPECT_EQ(quick.value, full.value) << "'" << text << "'";
}

// Every reading the writers can put in a file, from -999.9 to 9999.9, and the same numbers with
// no decimal or two: the quick conversion gives the very value of the full one.
TEST(ReadingFieldTest, EveryWrittenReadingConvertsToTheSameValue) {
  char field[16];
  for (int tenths = -9999; tenths <= 99999; ++tenths) {
    std::snprintf(field, sizeof field, "%6.1f", tenths / 10.0);
    ExpectSameAsFullConversion(field);
  }
  for (int hundredths = -99999; hundredths <= 999999; hundredths += 7) {
    std::snprintf(field, sizeof field, "%.2f", hundredths / 100.0);
    ExpectSameAsFullConversion(field);
    std::snprintf(field, sizeof field, "%d", hundredths);
    ExpectSameAsFullConversion(field);
  }
}

TEST(ReadingFieldTest, OtherFormsAndFaultsAsTheFullConversion) {
  for (const char* text : {"", " ", "-", "+", ".", "-.", "-0", "-0.0", "+5", ".5", "5.", "0.00001", "9999999",
                           "1E3", "1e-3", "2E$A", "12a", "1.2.3", "  ----", "   ERR", "abc", " 1 2", "-  5",
                           "0000000", "-.00001"}) {
    ExpectSameAsFullConversion(text);
  }
}

}  // namespace
}  // namespace plotlog
