/*
 * Checks that ParseCsvTime turns a log time with milliseconds and a signed hour:minute offset into
 * UTC milliseconds since 1970 plus the offset in minutes, that it refuses any other shape or an
 * impossible date or hour, and that CivilFromDays and DaysFromCivil undo each other.
 */
#include "plotlog/csv_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace plotlog {
namespace {

TEST(CsvTime, ReadsTheInstantAndOffsetOfALogTime) {
  struct Case {
    std::string_view text;
    std::int64_t instant_ms;
    std::int32_t offset_minutes;
  };
  // The offset is taken off the local time: 14:05 at +01:00 and 08:35 at -04:30 both give 13:05
  // UTC, so the two rows share one instant, and -04:30 is -270 minutes; a time before 1970 gives a
  // negative instant.
  const Case cases[] = {
      {"1970-01-01T00:00:00.000+00:00", 0, 0},
      {"1970-01-01T01:00:00.001+01:00", 1, 60},
      // 2026-12-12 13:05:07.090 UTC
      {"2026-12-12T14:05:07.090+01:00", 1'797'080'707'090, 60},
      {"2026-12-12T08:35:07.090-04:30", 1'797'080'707'090, -270},
      {"2024-02-29T23:59:59.999+00:00", 1'709'251'199'999, 0},
      {"1969-12-31T23:59:59.000+00:00", -1000, 0},
  };
  for (const Case& c : cases) {
    const std::optional<CsvTime> time = ParseCsvTime(c.text);
    ASSERT_TRUE(time.has_value()) << c.text;
    EXPECT_EQ(time->instant_ms, c.instant_ms) << c.text;
    EXPECT_EQ(time->offset_minutes, c.offset_minutes) << c.text;
  }
}

TEST(CsvTime, RefusesWhatIsNoTimeOfTheLog) {
  const std::string_view cases[] = {
      "",
      "2026-12-12T14:05:07.090",         // no offset
      "2026-12-12T14:05:07+01:00",       // no milliseconds
      "2026-12-12 14:05:07.090+01:00",   // no T
      "2026-13-12T14:05:07.090+01:00",   // month 13
      "2025-02-29T14:05:07.090+01:00",   // no leap day that year
      "2026-12-12T24:05:07.090+01:00",   // hour 24
      "2026-12-12T14:05:07.090*01:00",   // no sign
      "2026-12-1xT14:05:07.090+01:00",
  };
  for (std::string_view text : cases) EXPECT_FALSE(ParseCsvTime(text).has_value()) << text;
}

TEST(CsvTime, CivilDaysRoundTrip) {
  // Steps of 997 days cover about 2,190 years either side of 1970.
  for (std::int64_t days = -800'000; days <= 800'000; days += 997) {
    const CivilDay civil = CivilFromDays(days);
    EXPECT_EQ(DaysFromCivil(civil.year, civil.month, civil.day), days);
  }
  // 10,957 days reach 2000-01-01, and January plus a leap February add 60.
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11'017);
}

}  // namespace
}  // namespace plotlog
