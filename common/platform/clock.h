// The time of day as the programs show it.
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t hundredths = 0;
};

TimeOfDay ReadClock();
// A clock that only moves forward, for pacing what is shown; its zero means nothing.
std::int64_t MonotonicMilliseconds();

// A moment as the calendar on the wall names it where the machine is: the local date and time to
// the millisecond, and how far local time is ahead of UTC then (negative west of Greenwich), so
// that a written time says which moment it was whatever the zone or the daylight-saving season.
struct WallClock {
  std::int64_t unix_milliseconds = 0;  // the moment itself: since 1970-01-01 00:00 UTC
  std::int32_t year = 1970;
  std::uint8_t month = 1;  // 1 to 12
  std::uint8_t day = 1;    // 1 to 31
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;  // 0 to 59: a leap second is shown as the 59th
  std::uint16_t millisecond = 0;
  std::int16_t utc_offset_minutes = 0;
};

WallClock WallClockNow();
// The same for another moment, with the offset in force then (a time counted back across a
// change to or from summer time gets the offset of its own season).
WallClock WallClockAt(std::int64_t unix_milliseconds);

}  // namespace platform
