/*
 * Reads a typed word as a 32-bit whole number, in decimal or after "$" in hexadecimal, and writes
 * a 64-bit value as decimal text right-justified in a fixed buffer.
 */
#include "common/integer_answer.h"

#include <cstdio>
#include <limits>

std::optional<std::int32_t> ParseIntegerWord(std::string_view word) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }
  if (i == word.size()) return std::nullopt;

  // The sign is taken before the "$" and applied to the bits afterwards, so "-$1" and "$FFFFFFFF"
  // both come to -1.
  if (word[i] == '$') {
    ++i;
    const std::size_t digits = word.size() - i;
    if (digits < 1 || digits > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (; i < word.size(); ++i) {
      const char c = word[i];
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
      else return std::nullopt;
      bits = bits << 4 | digit;
    }
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  std::int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // The bound is one above the largest 32-bit value so that "-2147483648" is accepted; the check
    // on each digit keeps the 64-bit sum from overflowing on long words.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // A positive 2147483648 gets past the digit loop and is turned away only here.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

IntegerText FormatInteger(std::int64_t value, int width) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  IntegerText out;
  // Padding stops where the digits would no longer fit, so a too-large width loses blanks, never
  // digits.
  const int limit = static_cast<int>(out.text.size()) - length;
  for (int pad = width - length; pad > 0 && static_cast<int>(out.length) < limit; --pad) out.text[out.length++] = ' ';
  for (int i = 0; i < length; ++i) out.text[out.length++] = digits[i];
  return out;
}
