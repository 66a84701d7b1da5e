// The dump block as it arrives: a count, low byte first, then the record bytes. The records are
// walked as dumplog walks them, every 4 bytes while the offset is below the count; bytes the
// block did not bring stay zero, as in the program's buffer.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/reading_text.h"
#include "dumplog/dump_record.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr double kColdest = -382.25;
constexpr double kWarmest = 127.75;

dumplog::DumpBuffer buffer;  // zero but for what the current input put in

// Both branches of the decoding are the whole degrees, rounded towards minus infinity, plus
// 0.75, minus the fraction.
double ClosedForm(const dumplog::DumpRecord& record) {
  const int whole = record.sign_byte == 255 ? (record.half_degrees >> 1) - 128 : record.half_degrees >> 1;
  return whole + 0.75 - static_cast<double>(record.numerator) / record.denominator;
}

void CheckShown(double value, const char* scale, std::size_t number) {
  const ReadingText text = FormatReading(value);
  FUZZ_CHECK(text.length == 6, "record %zu: %.17g %s shown as '%s'", number, value, scale,
             std::string(text.view()).c_str());
  const ParsedReading back = ParseReadingField(text.view());
  FUZZ_CHECK(back.error_position == 0 && std::fabs(back.value - value) <= 0.05 + 1e-12,
             "record %zu: %.17g %s shown as '%s' reads back as %.17g", number, value, scale,
             std::string(text.view()).c_str(), back.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const std::uint16_t count = static_cast<std::uint16_t>(data[1] << 8 | data[0]);
  const std::size_t brought = std::min<std::size_t>(size - 2, count);
  std::copy(data + 2, data + 2 + brought, buffer.begin());

  for (std::uint32_t offset = 0; offset < count; offset += 4) {
    const std::size_t number = offset / 4;
    const dumplog::DumpRecord record = dumplog::RecordAt(buffer, offset);
    const std::uint8_t bytes[4] = {record.half_degrees, record.sign_byte, record.numerator, record.denominator};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t position = offset + i;
      const std::uint8_t expected = position < brought ? data[2 + position] : 0;
      FUZZ_CHECK(bytes[i] == expected, "record %zu byte %zu: %u, the block has %u", number, i, bytes[i], expected);
    }

    const std::optional<Reading> celsius = dumplog::DecodeRecord(record);
    FUZZ_CHECK(celsius.has_value() == (record.denominator != 0), "record %zu: denominator %u, %s", number,
               record.denominator, celsius ? "a temperature" : "none");
    if (!celsius) continue;
    const double value = *celsius;
    FUZZ_CHECK(value >= kColdest && value <= kWarmest, "record %zu: %.17g", number, value);
    FUZZ_CHECK(std::fabs(value - ClosedForm(record)) <= 1e-12, "record %zu: %.17g, the closed form gives %.17g",
               number, value, ClosedForm(record));
    CheckShown(value, "C", number);
    CheckShown(CelsiusToFahrenheit(value), "F", number);
  }

  std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(brought), std::uint8_t{0});
  return 0;
}
