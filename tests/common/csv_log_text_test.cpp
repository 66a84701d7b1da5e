// The CSV log's rows, as text: the fields, the quoting, the time, the row ends.
#include "common/csv_log_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using csv_log::Unit;
using platform::WallClock;

// Fills a WallClock field by field, narrowing each int to the width of its field. The offset is in
// minutes east of UTC, so -210 prints as -03:30.
WallClock Clock(std::int32_t year, int month, int day, int hour, int minute, int second,
                int millisecond, int offset) {
  WallClock clock;
  clock.year = year;
  clock.month = static_cast<std::uint8_t>(month);
  clock.day = static_cast<std::uint8_t>(day);
  clock.hour = static_cast<std::uint8_t>(hour);
  clock.minute = static_cast<std::uint8_t>(minute);
  clock.second = static_cast<std::uint8_t>(second);
  clock.millisecond = static_cast<std::uint16_t>(millisecond);
  clock.utc_offset_minutes = static_cast<std::int16_t>(offset);
  return clock;
}

// The moment most rows use, printed as 2026-12-12T14:05:07.090+01:00.
const WallClock kDecemberNoon = Clock(2026, 12, 12, 14, 5, 7, 90, 60);

// Copies the row's text into a string that outlives the row, which in these tests is a temporary.
std::string Text(const csv_log::CsvRow& row) { return std::string(row.view()); }

// Year 987 comes out as 0987. In every case the offset is a sign followed by two-digit hours and
// minutes, so 345 gives +05:45 and -210 gives -03:30.
TEST(CsvLogTextTest, TimesAreLocalIsoWithMillisecondsAndTheOffset) {
  const struct {
    WallClock clock;
    const char* text;
  } cases[] = {
      {kDecemberNoon, "2026-12-12T14:05:07.090+01:00"},
      {Clock(2027, 7, 1, 9, 0, 0, 0, 120), "2027-07-01T09:00:00.000+02:00"},  // summer time
      {Clock(2026, 1, 2, 0, 0, 59, 999, 0), "2026-01-02T00:00:59.999+00:00"},
      {Clock(2026, 3, 4, 23, 59, 1, 5, -210), "2026-03-04T23:59:01.005-03:30"},  // west, half hours
      {Clock(2026, 10, 31, 5, 6, 7, 8, 345), "2026-10-31T05:06:07.008+05:45"},
      {Clock(987, 5, 6, 7, 8, 9, 10, -720), "0987-05-06T07:08:09.010-12:00"},
  };
  for (const auto& c : cases) {
    const auto text = csv_log::IsoTime(c.clock);
    EXPECT_EQ(std::string(text.data(), text.size()), c.text);
  }
}

TEST(CsvLogTextTest, LiveRowsHoldTheReadingFilesTextTrimmedAndTheUnit) {
  EXPECT_EQ(Text(csv_log::LiveHeaderRow()), "number,time,value,unit,event\r\n");
  const struct {
    std::int64_t number;
    const char* value;
    Unit unit;
    const char* row;
  } cases[] = {
      {1, "  23.5", Unit::kCelsius, "1,2026-12-12T14:05:07.090+01:00,23.5,C,\r\n"},
      {2, " -12.0", Unit::kFahrenheit, "2,2026-12-12T14:05:07.090+01:00,-12.0,F,\r\n"},
      {40000, "123456.7", Unit::kCelsius, "40000,2026-12-12T14:05:07.090+01:00,123456.7,C,\r\n"},
      {std::numeric_limits<std::int64_t>::max(), "   0.0", Unit::kCelsius,
       "9223372036854775807,2026-12-12T14:05:07.090+01:00,0.0,C,\r\n"},
  };
  // The value's leading spaces are dropped and the event field is left empty. The int64 maximum
  // shows that the number field takes all nineteen digits.
  for (const auto& c : cases) {
    EXPECT_EQ(Text(csv_log::LiveReadingRow(c.number, kDecemberNoon, c.value, c.unit)), c.row);
  }
}

// Number 0 leaves the number field empty, as the disconnect and reconnect rows show, while 7 is
// kept for the not-a-reading row.
TEST(CsvLogTextTest, EventRowsHaveNoValueAndSayWhatHappened) {
  const struct {
    std::int64_t number;
    csv_log::LiveEvent event;
    const char* row;
  } cases[] = {
      {7, csv_log::LiveEvent::kNotAReading, "7,2026-12-12T14:05:07.090+01:00,,,not a reading\r\n"},
      {0, csv_log::LiveEvent::kDisconnected, ",2026-12-12T14:05:07.090+01:00,,,disconnected\r\n"},
      {0, csv_log::LiveEvent::kReconnected, ",2026-12-12T14:05:07.090+01:00,,,reconnected\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(csv_log::LiveEventRow(c.number, kDecemberNoon, c.event)), c.row);
  }
}

// Readings never need it, but a value is any text: one with a separator, a quote or a line end
// in it must still be one field.
TEST(CsvLogTextTest, AFieldThatWouldBreakTheRowIsQuoted) {
  const struct {
    const char* value;
    const char* field;
  } cases[] = {
      {"23,5", "\"23,5\""},
      {"say \"hot\"", "\"say \"\"hot\"\"\""},
      {"2\r\n3", "\"2\r\n3\""},
      {"4\n", "\"4\n\""},
      {"      ", ""},
  };
  // A comma, quote or line end puts the field in quotes, with each inner quote doubled. An
  // all-space value trims to nothing and then the unit is left out too, which is why the expected
  // ending depends on whether the field is empty.
  for (const auto& c : cases) {
    EXPECT_EQ(Text(csv_log::DumpRow(1, c.value, Unit::kCelsius)),
              std::string("1,") + c.field + (*c.field != '\0' ? ",C\r\n" : ",\r\n"))
        << c.value;
  }
}

TEST(CsvLogTextTest, TheLongestValueIsCutToAReadingsLengthAndTheRowStaysWhole) {
  // The value is cut to kLongestValue characters before quoting, and each of those quotes then
  // doubles, so 3 * kLongestValue quotes in give 2 * kLongestValue inside the outer pair. The
  // int64 minimum checks the sign and all the digits of the number.
  const std::string quotes(3 * csv_log::kLongestValue, '"');
  const std::string row = Text(csv_log::LiveReadingRow(std::numeric_limits<std::int64_t>::min(),
                                                       kDecemberNoon, quotes, Unit::kFahrenheit));
  const std::string field = "\"" + std::string(2 * csv_log::kLongestValue, '"') + "\"";
  EXPECT_EQ(row, "-9223372036854775808,2026-12-12T14:05:07.090+01:00," + field + ",F,\r\n");
}

TEST(CsvLogTextTest, DumpRowsWithAndWithoutTheEstimatedTime) {
  EXPECT_EQ(Text(csv_log::DumpHeaderRow(false)), "number,value,unit\r\n");
  EXPECT_EQ(Text(csv_log::DumpHeaderRow(true)), "number,time,value,unit\r\n");
  EXPECT_EQ(Text(csv_log::DumpRow(3, "  25.0", Unit::kCelsius)), "3,25.0,C\r\n");
  // An empty value drops the unit as well, so a record with no temperature ends in two commas.
  EXPECT_EQ(Text(csv_log::DumpRow(4, "", Unit::kCelsius)), "4,,\r\n");  // no temperature
  EXPECT_EQ(Text(csv_log::DumpRow(3, kDecemberNoon, "  77.0", Unit::kFahrenheit)),
            "3,2026-12-12T14:05:07.090+01:00,77.0,F\r\n");
  EXPECT_EQ(Text(csv_log::DumpRow(4, kDecemberNoon, "", Unit::kFahrenheit)),
            "4,2026-12-12T14:05:07.090+01:00,,\r\n");
}

// The record whose number equals the count gets kLast, and each step back subtracts one interval,
// so record 1 of 96 falls 95 quarter hours earlier.
TEST(CsvLogTextTest, RecordTimesAreCountedBackFromTheLast) {
  constexpr std::int64_t kLast = 1'797'080'707'090;  // 2026-12-12T13:05:07.090Z
  constexpr std::int64_t kQuarterHour = 15 * 60 * 1000;
  EXPECT_EQ(csv_log::RecordMilliseconds(kLast, kQuarterHour, 96, 96), kLast);
  EXPECT_EQ(csv_log::RecordMilliseconds(kLast, kQuarterHour, 96, 95), kLast - kQuarterHour);
  EXPECT_EQ(csv_log::RecordMilliseconds(kLast, kQuarterHour, 96, 1), kLast - 95 * kQuarterHour);
  EXPECT_EQ(csv_log::RecordMilliseconds(kLast, 90'000, 1, 1), kLast);
}

}  // namespace
