#include "common/csv_log_text.h"

namespace csv_log {

namespace {

constexpr std::string_view kLiveHeader = "number,time,value,unit,event";
constexpr std::string_view kDumpHeader = "number,value,unit";
constexpr std::string_view kDumpHeaderWithTime = "number,time,value,unit";
constexpr std::size_t kLongestEvent = 13;  // "not a reading", "disconnected", "reconnected"
constexpr std::size_t kLongestNumber = 20;  // -9223372036854775808

// Every field at its widest, the value quoted with each character doubled, and the row end.
static_assert(kLongestNumber + 1 + kTimeLength + 1 + (2 * kLongestValue + 2) + 1 + 1 + 1 +
                      kLongestEvent + 2 <=
                  CsvRow::kCapacity,
              "a row must always fit its buffer");

// Appends to a row; the capacity above makes an overflow impossible, so none is checked for.
class RowBuilder {
 public:
  void Text(std::string_view text) {
    for (const char c : text) row_.text[row_.length++] = c;
  }

  // A field as RFC 4180 has it: quoted only when it holds a separator, a quote or a line end.
  void Field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      Text(text);
      return;
    }
    Text("\"");
    for (const char c : text) {
      if (c == '"') Text("\"");
      row_.text[row_.length++] = c;
    }
    Text("\"");
  }

  void Comma() { Text(","); }

  void Number(std::int64_t number) {
    std::array<char, kLongestNumber> digits{};
    std::size_t count = 0;
    // Built from the negative side, where every 64-bit number has a counterpart.
    std::int64_t rest = number < 0 ? number : -number;
    do {
      digits[count++] = static_cast<char>('0' - rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (number < 0) Text("-");
    while (count > 0) row_.text[row_.length++] = digits[--count];
  }

  void Unit(csv_log::Unit unit) { Text(unit == Unit::kCelsius ? "C" : "F"); }

  void Time(const platform::WallClock& time) {
    const auto iso = IsoTime(time);
    Text({iso.data(), iso.size()});
  }

  CsvRow End() {
    Text("\r\n");
    return row_;
  }

 private:
  CsvRow row_;
};

std::string_view ValueField(std::string_view value) {
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(' ');
  return value.substr(first, last - first + 1).substr(0, kLongestValue);
}

// Two digits (or `width`) with leading zeros.
void Digits(char* at, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

CsvRow HeaderRow(std::string_view names) {
  RowBuilder row;
  row.Text(names);
  return row.End();
}

// The time, for each row or for none, shifts the value and the unit one column on.
CsvRow DumpRowOf(std::int64_t number, const platform::WallClock* time, std::string_view value,
                 Unit unit) {
  RowBuilder row;
  row.Number(number);
  row.Comma();
  if (time != nullptr) {
    row.Time(*time);
    row.Comma();
  }
  const std::string_view field = ValueField(value);
  row.Field(field);
  row.Comma();
  if (!field.empty()) row.Unit(unit);
  return row.End();
}

}  // namespace

std::array<char, kTimeLength> IsoTime(const platform::WallClock& time) {
  std::array<char, kTimeLength> text{};
  // Four digits are all the form has room for without a sign.
  const unsigned year = static_cast<unsigned>(time.year < 0 ? 0 : time.year > 9999 ? 9999 : time.year);
  Digits(&text[0], year, 4);
  text[4] = '-';
  Digits(&text[5], time.month, 2);
  text[7] = '-';
  Digits(&text[8], time.day, 2);
  text[10] = 'T';
  Digits(&text[11], time.hour, 2);
  text[13] = ':';
  Digits(&text[14], time.minute, 2);
  text[16] = ':';
  Digits(&text[17], time.second, 2);
  text[19] = '.';
  Digits(&text[20], time.millisecond, 3);
  const int offset = time.utc_offset_minutes;
  text[23] = offset < 0 ? '-' : '+';
  const auto magnitude = static_cast<unsigned>(offset < 0 ? -offset : offset);
  Digits(&text[24], magnitude / 60, 2);
  text[26] = ':';
  Digits(&text[27], magnitude % 60, 2);
  return text;
}

std::string_view LiveEventText(LiveEvent event) {
  switch (event) {
    case LiveEvent::kNotAReading:
      return "not a reading";
    case LiveEvent::kDisconnected:
      return "disconnected";
    case LiveEvent::kReconnected:
      return "reconnected";
  }
  return {};
}

CsvRow LiveHeaderRow() { return HeaderRow(kLiveHeader); }

CsvRow LiveReadingRow(std::int64_t number, const platform::WallClock& time, std::string_view value,
                      Unit unit) {
  RowBuilder row;
  row.Number(number);
  row.Comma();
  row.Time(time);
  row.Comma();
  row.Field(ValueField(value));
  row.Comma();
  row.Unit(unit);
  row.Comma();
  return row.End();
}

CsvRow LiveEventRow(std::int64_t number, const platform::WallClock& time, LiveEvent event) {
  RowBuilder row;
  if (number != 0) row.Number(number);
  row.Comma();
  row.Time(time);
  row.Text(",,,");
  row.Field(LiveEventText(event));
  return row.End();
}

CsvRow DumpHeaderRow(bool with_time) {
  return HeaderRow(with_time ? kDumpHeaderWithTime : kDumpHeader);
}

CsvRow DumpRow(std::int64_t number, std::string_view value, Unit unit) {
  return DumpRowOf(number, nullptr, value, unit);
}

CsvRow DumpRow(std::int64_t number, const platform::WallClock& time, std::string_view value,
               Unit unit) {
  return DumpRowOf(number, &time, value, unit);
}

std::int64_t RecordMilliseconds(std::int64_t last_record, std::int64_t interval, std::int64_t count,
                                std::int64_t number) {
  return last_record - (count - number) * interval;
}

}  // namespace csv_log
