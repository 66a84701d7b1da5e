// The logger's stored block and the temperature of one 4-byte record. No I/O.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/reading_text.h"

namespace dumplog {

// Room for every block a 16-bit count can announce.
inline constexpr std::size_t kDumpBufferSize = 65535;
using DumpBuffer = std::array<std::uint8_t, kDumpBufferSize>;

struct DumpRecord {
  std::uint8_t half_degrees = 0;  // whole degrees in the upper 7 bits; the half is ignored
  std::uint8_t sign_byte = 0;     // 255: negative
  std::uint8_t numerator = 0;
  std::uint8_t denominator = 0;
};

inline DumpRecord RecordAt(const DumpBuffer& buffer, std::size_t offset) {
  auto at = [&](std::size_t i) -> std::uint8_t { return offset + i < buffer.size() ? buffer[offset + i] : 0; };
  return {at(0), at(1), at(2), at(3)};
}

// Degrees Celsius; none when the denominator is 0 (such a record has no temperature).
std::optional<Reading> DecodeRecord(const DumpRecord& record);

}  // namespace dumplog
