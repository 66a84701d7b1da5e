/*
 * Builds the bytes of a dump block. EncodeRecord turns a temperature into one record,
 * ParseHexBytes reads records given as hex text, and DumpBlock puts the count in front of the
 * record bytes.
 */
#include "tools/loggersim/dump_block.h"

#include <algorithm>
#include <cmath>

namespace loggersim {

std::optional<DumpRecord> EncodeRecord(double celsius, std::uint8_t denominator) {
  // Written as !(celsius >= lowest) so that NaN is refused as well.
  if (denominator == 0 || !(celsius >= kLowestRecordTemperature) ||
      celsius > kHighestRecordTemperature) {
    return std::nullopt;
  }
  // The smallest whole S with S + 0.75 - T >= 0 leaves a fraction below 1 to subtract; at the
  // very bottom S cannot go below -128 and the fraction becomes a whole 1.
  const double whole = std::max(std::ceil(celsius - 0.75), -128.0);
  const double fraction = whole + 0.75 - celsius;
  // Example: 20.3 with denominator 100 gives S = ceil(19.55) = 20 and fraction 0.45, so the record
  // is 40, 0, 45, 100. For -3.2, S = -3, the fraction is 0.95 and the stored value is 125, so the
  // record is 250, 255, 95, 100.
  const auto numerator = static_cast<std::uint8_t>(std::lround(fraction * denominator));
  const auto degrees = static_cast<int>(whole);
  const bool negative = degrees < 0;
  const int stored = negative ? degrees + 128 : degrees;
  return DumpRecord{static_cast<std::uint8_t>(stored * 2),
                    static_cast<std::uint8_t>(negative ? 255 : 0), numerator, denominator};
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  // The first digit of a byte waits here until its second digit comes; -1 while no digit waits.
  int high = -1;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c == ' ' || c == ',' || c == ':') {
      if (high >= 0) return std::nullopt;  // a lone digit
      continue;
    } else {
      return std::nullopt;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

std::vector<std::uint8_t> DumpBlock(std::span<const std::uint8_t> record_bytes,
                                    std::optional<std::uint16_t> count) {
  const auto announced = count.value_or(static_cast<std::uint16_t>(record_bytes.size()));
  std::vector<std::uint8_t> block;
  block.reserve(2 + record_bytes.size());
  // Example: 8 record bytes give a block that starts 08 00, followed by those eight bytes.
  block.push_back(static_cast<std::uint8_t>(announced & 0xFF));
  block.push_back(static_cast<std::uint8_t>(announced >> 8));
  block.insert(block.end(), record_bytes.begin(), record_bytes.end());
  return block;
}

}  // namespace loggersim
