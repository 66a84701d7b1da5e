/*
 * Appends bytes to a string as standard Base64, three bytes to four characters, padded with '='.
 */
#include "plotlog/display/base64.h"

namespace plotlog {

void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Four characters for each started group of three bytes: 4 bytes take 8.
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += kDigits[(group >> 6) & 63];
    out += kDigits[group & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  // Two leftover bytes give three digits and one '='; one leftover byte gives two digits and "==".
  std::uint32_t group = std::uint32_t{bytes[i]} << 16;
  if (left == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
  out += kDigits[(group >> 18) & 63];
  out += kDigits[(group >> 12) & 63];
  out += left == 2 ? kDigits[(group >> 6) & 63] : '=';
  out += '=';
}

}  // namespace plotlog
