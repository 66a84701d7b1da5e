/*
 * Reads the Windows clocks: the local time of day, a monotonic millisecond count, and the calendar
 * date and time with its UTC offset for any Unix moment. Moments pass between the Unix count and
 * the system's calls as FILETIME ticks, so that the zone's rules for that moment's own year are
 * applied.
 */
#include "common/platform/clock.h"
#include "common/platform/windows/win32_windows.h"

namespace platform {

namespace {

// FILETIME counts 100-nanosecond steps from 1601-01-01 UTC.
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kUnixEpochInTicks = 116444736000000000;

// Joins the two 32-bit halves into one tick count; FileTime below splits it back the same way.
std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTime(std::int64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
  return time;
}

}  // namespace

TimeOfDay ReadClock() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  TimeOfDay time;
  time.hour = local.wHour;
  time.minute = local.wMinute;
  // A second above 59 (a leap second) is held at 59, so the field stays within 0 to 59.
  time.second = local.wSecond > 59 ? 59 : local.wSecond;
  // Truncated: 987 milliseconds give 98 hundredths, never 100.
  time.hundredths = static_cast<std::uint16_t>(local.wMilliseconds / 10);
  return time;
}

std::int64_t MonotonicMilliseconds() { return static_cast<std::int64_t>(::GetTickCount64()); }

WallClock WallClockAt(std::int64_t unix_milliseconds) {
  // Example: 1000 Unix milliseconds become the epoch's ticks plus 10,000,000.
  const FILETIME utc_time = FileTime(kUnixEpochInTicks + unix_milliseconds * kTicksPerMillisecond);
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  WallClock clock;
  clock.unix_milliseconds = unix_milliseconds;
  // The zone's rules for that moment's own year, summer time included (the rules change).
  TIME_ZONE_INFORMATION zone{};
  if (!::FileTimeToSystemTime(&utc_time, &utc) || !::GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone) ||
      !::SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) {
    // On any failure only unix_milliseconds is filled in; the calendar fields keep their defaults.
    return clock;
  }
  FILETIME local_time{};
  ::SystemTimeToFileTime(&local, &local_time);
  clock.year = local.wYear;
  clock.month = static_cast<std::uint8_t>(local.wMonth);
  clock.day = static_cast<std::uint8_t>(local.wDay);
  clock.hour = static_cast<std::uint8_t>(local.wHour);
  clock.minute = static_cast<std::uint8_t>(local.wMinute);
  clock.second = static_cast<std::uint8_t>(local.wSecond > 59 ? 59 : local.wSecond);
  clock.millisecond = local.wMilliseconds;
  // Local minus UTC in minutes: two hours ahead is 72,000,000,000 ticks, divided by 600,000,000
  // ticks a minute, giving 120.
  clock.utc_offset_minutes =
      static_cast<std::int16_t>((Ticks(local_time) - Ticks(utc_time)) / (60 * 1000 * kTicksPerMillisecond));
  return clock;
}

WallClock WallClockNow() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  // The division drops ticks below a millisecond.
  return WallClockAt((Ticks(now) - kUnixEpochInTicks) / kTicksPerMillisecond);
}

}  // namespace platform
