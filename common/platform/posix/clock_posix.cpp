/*
 * Reads the real-time clock and splits it into local calendar fields with localtime_r;
 * WallClockNow passes the current moment in milliseconds to WallClockAt, and the monotonic clock
 * is read apart for pacing.
 */
#include <ctime>

#include "common/platform/clock.h"

namespace platform {

TimeOfDay ReadClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TimeOfDay time;
  time.hour = static_cast<std::uint16_t>(local.tm_hour);
  time.minute = static_cast<std::uint16_t>(local.tm_min);
  // A leap second arrives as tm_sec 60 and is shown as 59.
  time.second = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // Nanoseconds become hundredths by dividing by ten million: 987654321 gives 98.
  time.hundredths = static_cast<std::uint16_t>(now.tv_nsec / 10000000);
  return time;
}

std::int64_t MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

WallClock WallClockAt(std::int64_t unix_milliseconds) {
  // Rounded towards the past, so that a moment before 1970 keeps its second and millisecond.
  std::int64_t seconds = unix_milliseconds / 1000;
  std::int64_t millisecond = unix_milliseconds % 1000;
  // C++ division rounds towards zero: -1500 ms gives seconds -1 and millisecond -500, corrected
  // here to -2 and 500.
  if (millisecond < 0) {
    millisecond += 1000;
    --seconds;
  }
  const auto whole = static_cast<time_t>(seconds);
  tm local{};
  ::localtime_r(&whole, &local);
  WallClock clock;
  clock.unix_milliseconds = unix_milliseconds;
  clock.year = static_cast<std::int32_t>(local.tm_year) + 1900;
  clock.month = static_cast<std::uint8_t>(local.tm_mon + 1);
  clock.day = static_cast<std::uint8_t>(local.tm_mday);
  clock.hour = static_cast<std::uint8_t>(local.tm_hour);
  clock.minute = static_cast<std::uint8_t>(local.tm_min);
  clock.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  clock.millisecond = static_cast<std::uint16_t>(millisecond);
  // tm_gmtoff counts seconds east of UTC: 3600 becomes 60 minutes.
  clock.utc_offset_minutes = static_cast<std::int16_t>(local.tm_gmtoff / 60);
  return clock;
}

WallClock WallClockNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return WallClockAt(static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

}  // namespace platform
