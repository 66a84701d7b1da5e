/*
 * Parses the log's fixed-width timestamp and converts between calendar days and days since
 * 1970-01-01. ParseCsvTime checks the separators at fixed positions, reads the digit groups and
 * checks their ranges. It then turns the local date and time into milliseconds with DaysFromCivil
 * and subtracts the offset to get the instant. CivilFromDays reverses DaysFromCivil.
 */
#include "plotlog/csv_time.h"

#include <utility>

namespace plotlog {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// The digits at text[at, at + count) as a number; false when any is not a digit.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  // The caller keeps text[at, at + count) within the text; ParseCsvTime checks the length of 29
  // first.
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// 1900 is not a leap year; 2000 is.
bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12; ParseCsvTime checks it before this call.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

// The civil-calendar conversions count in eras of 400 years, which repeat exactly.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March so that the leap day falls at the year's end; January and
  // February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // This is floor division for negative years: year -1 gives era -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // March is month 0. (153 m + 2) / 5 is the number of days before month m: for April, m = 1, this
  // gives 155 / 5 = 31.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  // The day of the era adds 365 per year, plus one every 4th year, less one every 100th. The 400th
  // year's day is restored by eras of 146097 = 400 × 365 + 97 days.
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CivilDay CivilFromDays(std::int64_t days) {
  days += 719468;
  // This is floor division, as in DaysFromCivil.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // The March-based month, the inverse of the day-of-year formula in DaysFromCivil.
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  CivilDay civil;
  civil.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  civil.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February go back to the next calendar year.
  civil.year = year_of_era + era * 400 + (civil.month <= 2 ? 1 : 0);
  return civil;
}

std::optional<CsvTime> ParseCsvTime(std::string_view text) {
  // 2026-12-12T14:05:07.090+01:00
  if (text.size() != 29) return std::nullopt;
  constexpr std::pair<std::size_t, char> kMarks[] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'},
                                                     {16, ':'}, {19, '.'}, {26, ':'}};
  for (const auto& [at, mark] : kMarks) {
    if (text[at] != mark) return std::nullopt;
  }
  if (text[23] != '+' && text[23] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0, offset_hours = 0, offset_minutes = 0;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
      !Digits(text, 20, 3, milli) || !Digits(text, 24, 2, offset_hours) || !Digits(text, 27, 2, offset_minutes)) {
    return std::nullopt;
  }
  // Seconds above 59 are refused, so a leap second is refused too.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59 || offset_hours > 23 || offset_minutes > 59) {
    return std::nullopt;
  }
  const std::int64_t local_ms = DaysFromCivil(year, month, day) * kMsPerDay +
                                ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + milli;
  const int offset = (text[23] == '-' ? -1 : 1) * (offset_hours * 60 + offset_minutes);
  // Local time less the offset: 14:05 at +01:00 is the instant 13:05 UTC.
  return CsvTime{local_ms - std::int64_t{offset} * 60'000, offset};
}

}  // namespace plotlog
