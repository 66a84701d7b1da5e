/*
 * Turns one record's four bytes into degrees Celsius, or none when its denominator is zero.
 */
#include "dumplog/dump_record.h"

namespace dumplog {

std::optional<Reading> DecodeRecord(const DumpRecord& record) {
  if (record.denominator == 0) return std::nullopt;
  const int whole_degrees = record.half_degrees >> 1;
  const Reading fraction = static_cast<Reading>(record.numerator) / static_cast<Reading>(record.denominator);
  if (record.sign_byte == 255) {
    // Equals (whole degrees - 128) + 0.75 - fraction: whole 127 with fraction 0 gives -0.25.
    const int magnitude = 128 - whole_degrees;
    return -((magnitude - 0.75) + fraction);
  }
  return (whole_degrees + 0.75) - fraction;
}

}  // namespace dumplog
