// The rows of the CSV log kept beside a reading file, for spreadsheets: comma-separated fields,
// a field with a comma, a double quote or a line end in it put in double quotes (its quotes
// doubled), CR LF after every row, a header row first. Every text is ASCII, so the file is UTF-8
// with no byte-order mark to trip over. No I/O: a row is built in a buffer of its own.
//
// livelog:  number,time,value,unit,event
// dumplog:  number,value,unit           or, when each record's time can be estimated,
//           number,time,value,unit      (the columns livelog has, in the same places)
//
// The time is local, ISO 8601, to the millisecond, with the offset from UTC:
// 2026-12-12T14:05:07.090+01:00. The value is the reading file's text for the reading without its
// blanks, the unit C or F. A row that is no reading has an empty value and unit: livelog says in
// its event column what happened instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/platform/clock.h"
#include "common/reading_text.h"

namespace csv_log {

enum class Unit { kCelsius, kFahrenheit };

enum class LiveEvent {
  kNotAReading,   // a line came that held no temperature; it keeps its number
  kDisconnected,  // the device went away
  kReconnected,   // it is back, opened again
};

struct CsvRow {
  // Room for the longest row: a value as long as a reading text can be, every character of it
  // quoted, beside the widest number, time, unit and event.
  static constexpr std::size_t kCapacity = 1024;
  std::array<char, kCapacity> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};

// A value longer than a reading text can be is cut to that length.
inline constexpr std::size_t kLongestValue = ReadingText::kCapacity;

// "2026-12-12T14:05:07.090+01:00"
inline constexpr std::size_t kTimeLength = 29;
std::array<char, kTimeLength> IsoTime(const platform::WallClock& time);

CsvRow LiveHeaderRow();
CsvRow LiveReadingRow(std::int64_t number, const platform::WallClock& time,
                      std::string_view value, Unit unit);
// `number` 0 leaves the number empty: a disconnect or a reconnect is no line of the reading file.
CsvRow LiveEventRow(std::int64_t number, const platform::WallClock& time, LiveEvent event);
std::string_view LiveEventText(LiveEvent event);

CsvRow DumpHeaderRow(bool with_time);
// An empty value is a record that holds no temperature; its unit is left empty too.
CsvRow DumpRow(std::int64_t number, std::string_view value, Unit unit);
CsvRow DumpRow(std::int64_t number, const platform::WallClock& time, std::string_view value,
               Unit unit);

// When record `number` (1 to `count`) of a dump was taken, the last at `last_record` and one
// `interval` between records: counted back from the last, since only the end is known.
std::int64_t RecordMilliseconds(std::int64_t last_record, std::int64_t interval, std::int64_t count,
                                std::int64_t number);

}  // namespace csv_log
