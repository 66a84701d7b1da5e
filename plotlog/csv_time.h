// The time of a row of the CSV log: ISO 8601 local time to the millisecond with its offset from
// UTC, as 2026-12-12T14:05:07.090+01:00. No I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plotlog {

struct CsvTime {
  // Milliseconds since 1970-01-01 00:00 UTC: the instant, so that a change of the clock (summer
  // time) neither folds nor stretches the axis.
  std::int64_t instant_ms = 0;
  std::int32_t offset_minutes = 0;  // local time is the instant plus this
};

// Nothing when the text is not such a time, or names a day or hour that does not exist.
std::optional<CsvTime> ParseCsvTime(std::string_view text);

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
struct CivilDay {
  std::int64_t year = 1970;
  int month = 1;
  int day = 1;
};
CivilDay CivilFromDays(std::int64_t days);

}  // namespace plotlog
