#include <gtest/gtest.h>

#include "common/reading_text.h"
#include "dumplog/dump_record.h"

namespace {

using dumplog::DecodeRecord;
using dumplog::DumpRecord;

TEST(DecodeRecord, WorkedValuesInCelsiusAndFahrenheit) {
  struct Case {
    DumpRecord record;
    double celsius;
    double fahrenheit;
  } cases[] = {
      {{50, 0, 12, 16}, 25.0, 77.0},      {{51, 0, 12, 16}, 25.0, 77.0},     {{50, 1, 12, 16}, 25.0, 77.0},
      {{100, 0, 3, 16}, 50.5625, 123.0125}, {{206, 255, 4, 16}, -24.5, -12.1}, {{255, 255, 4, 16}, -0.5, 31.1},
      {{0, 255, 4, 16}, -127.5, -197.5},  {{0, 0, 16, 16}, -0.25, 31.55},    {{0, 255, 255, 1}, -382.25, -656.05},
      {{254, 0, 0, 9}, 127.75, 261.95},   {{50, 7, 12, 16}, 25.0, 77.0},
  };
  for (const Case& c : cases) {
    const std::optional<Reading> t = DecodeRecord(c.record);
    ASSERT_TRUE(t.has_value());
    EXPECT_DOUBLE_EQ(*t, c.celsius) << int(c.record.half_degrees) << "," << int(c.record.sign_byte);
    EXPECT_NEAR(CelsiusToFahrenheit(*t), c.fahrenheit, 1e-9);
  }
}

TEST(DecodeRecord, ExtremesFillSixColumns) {
  EXPECT_EQ(FormatReading(*DecodeRecord({0, 255, 4, 16})).view(), "-127.5");
  EXPECT_EQ(FormatReading(CelsiusToFahrenheit(*DecodeRecord({0, 255, 4, 16}))).view(), "-197.5");
}

TEST(DecodeRecord, NoDenominatorMeansNoTemperature) {
  EXPECT_FALSE(DecodeRecord({50, 0, 12, 0}).has_value());
  dumplog::DumpBuffer buffer{};
  buffer[4] = 50;  // a partial record: its two missing bytes read as zero
  buffer[5] = 0;
  const DumpRecord partial = dumplog::RecordAt(buffer, 4);
  EXPECT_EQ(partial.denominator, 0);
  EXPECT_FALSE(DecodeRecord(partial).has_value());
  EXPECT_EQ(dumplog::RecordAt(buffer, dumplog::kDumpBufferSize - 1).denominator, 0);  // never past the end
}

}  // namespace
