#include "plotlog/reading_field.h"

#include <array>
#include <cstdint>

namespace plotlog {

namespace {

constexpr std::array<double, 8> kPowersOfTen{1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7};

}  // namespace

ParsedReading ParseDrawnField(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (n >= kPowersOfTen.size()) return ParseReadingField(text);
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + (c - '0');
      ++digits;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return ParseReadingField(text);
    }
  }
  if (digits == 0) return ParseReadingField(text);
  const double value = static_cast<double>(whole) / kPowersOfTen[static_cast<std::size_t>(decimals)];
  // The sign is chosen from the whole number, not the quotient (zero exactly when it is), so
  // that nothing waits for the division: the next line is parsed while it completes.
  return {negative && whole != 0 ? -value : value, 0};
}

}  // namespace plotlog
