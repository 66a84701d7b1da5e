#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "common/reading_text.h"
#include "dumplog/dump_record.h"

namespace {

using dumplog::DecodeRecord;
using dumplog::DumpRecord;

// Every record case in one table: the worked values, the extremes (with the six columns they
// fill when shown), and the record that has no temperature.
TEST(DecodeRecord, RecordsInCelsiusAndFahrenheit) {
  struct Case {
    DumpRecord record;
    std::optional<double> celsius;  // none: the record has no temperature
    double fahrenheit = 0;
    std::string_view shown_celsius = {};  // when given, the reading text of each
    std::string_view shown_fahrenheit = {};
  } cases[] = {
      {{50, 0, 12, 16}, 25.0, 77.0},
      {{51, 0, 12, 16}, 25.0, 77.0},
      {{50, 1, 12, 16}, 25.0, 77.0},
      {{100, 0, 3, 16}, 50.5625, 123.0125},
      {{206, 255, 4, 16}, -24.5, -12.1},
      {{255, 255, 4, 16}, -0.5, 31.1},
      {{0, 255, 4, 16}, -127.5, -197.5, "-127.5", "-197.5"},
      {{0, 0, 16, 16}, -0.25, 31.55},
      {{0, 255, 255, 1}, -382.25, -656.05},
      {{254, 0, 0, 9}, 127.75, 261.95},
      {{50, 7, 12, 16}, 25.0, 77.0},
      {{50, 0, 12, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.record.half_degrees) << "," << int(c.record.sign_byte) << ","
                                    << int(c.record.numerator) << "," << int(c.record.denominator));
    const std::optional<Reading> t = DecodeRecord(c.record);
    ASSERT_EQ(t.has_value(), c.celsius.has_value());
    if (!t) continue;
    EXPECT_DOUBLE_EQ(*t, *c.celsius);
    EXPECT_NEAR(CelsiusToFahrenheit(*t), c.fahrenheit, 1e-9);
    if (!c.shown_celsius.empty()) {
      EXPECT_EQ(FormatReading(*t).view(), c.shown_celsius);
    }
    if (!c.shown_fahrenheit.empty()) {
      EXPECT_EQ(FormatReading(CelsiusToFahrenheit(*t)).view(), c.shown_fahrenheit);
    }
  }
}

TEST(DecodeRecord, APartialLastRecordHasNoDenominator) {
  dumplog::DumpBuffer buffer{};
  buffer[4] = 50;  // a partial record: its two missing bytes read as zero
  buffer[5] = 0;
  const DumpRecord partial = dumplog::RecordAt(buffer, 4);
  EXPECT_EQ(partial.denominator, 0);
  EXPECT_FALSE(DecodeRecord(partial).has_value());
  EXPECT_EQ(dumplog::RecordAt(buffer, dumplog::kDumpBufferSize - 1).denominator, 0);  // never past the end
}

}  // namespace
