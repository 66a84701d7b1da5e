// The dump block: what the datalogger sends when its button is pressed. A 16-bit count of the
// record bytes, low byte first, then 4-byte records.
//
// A record holds a temperature T as S + 0.75 - Numerator / Denominator, where S is the whole
// degrees rounded down: byte 0 is S (taken modulo 128) shifted left by one, byte 1 is 255 for a
// negative S and 0 otherwise, bytes 2 and 3 are the fraction.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace loggersim {

using DumpRecord = std::array<std::uint8_t, 4>;

inline constexpr double kLowestRecordTemperature = -128.25;
inline constexpr double kHighestRecordTemperature = 127.75;

// Nothing when the temperature lies outside what a record can hold or the denominator is 0.
std::optional<DumpRecord> EncodeRecord(double celsius, std::uint8_t denominator);

// Hex digits in pairs; blanks, commas and colons between the bytes are allowed.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text);

// The count (the record bytes' length unless another is given) and the record bytes.
std::vector<std::uint8_t> DumpBlock(std::span<const std::uint8_t> record_bytes,
                                    std::optional<std::uint16_t> count);

}  // namespace loggersim
