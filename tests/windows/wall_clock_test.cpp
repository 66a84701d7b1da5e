#include <gtest/gtest.h>

#include <cstdint>

#include "common/platform/clock.h"

namespace {

// Days since 1970-01-01 of a date of the Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

// Whatever the machine's zone, the local fields less the offset are the moment itself.
TEST(WindowsWallClock, LocalFieldsAndOffsetNameTheMomentExactly) {
  const std::int64_t moments[] = {
      0,                 // 1970-01-01 00:00 UTC
      951782400123,      // 2000-02-29, a leap day
      1719835199999,     // 2024-07-01, in summer time where there is one
      1704067200000 - 1, // the last millisecond of 2023
  };
  for (const std::int64_t moment : moments) {
    const platform::WallClock clock = platform::WallClockAt(moment);
    const std::int64_t local_ms =
        DaysFromCivil(clock.year, clock.month, clock.day) * 86400000 + clock.hour * 3600000 + clock.minute * 60000 +
        clock.second * 1000 + clock.millisecond;
    EXPECT_EQ(local_ms - clock.utc_offset_minutes * 60000, moment) << "moment " << moment;
    EXPECT_EQ(clock.unix_milliseconds, moment);
  }
}

TEST(WindowsWallClock, NowIsAfterThisCodeWasWritten) {
  const platform::WallClock now = platform::WallClockNow();
  EXPECT_GT(now.unix_milliseconds, 1700000000000);
  EXPECT_GE(now.year, 2023);
}

}  // namespace
