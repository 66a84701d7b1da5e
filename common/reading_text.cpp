#include "common/reading_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The largest and smallest magnitudes a reading may have; the file format was made for a
// 40-bit-mantissa real, whose range is narrower than a double's.
constexpr double kLargestReading = 1.7014118346046923e38;  // 2^127
constexpr double kSmallestReading = 2.938735877055719e-39;  // 2^-128

void Append(ReadingText& out, char c) {
  if (out.length < ReadingText::kCapacity) out.text[out.length++] = c;
}

// A value lies exactly halfway between two one-decimal texts only when four times its magnitude
// is an odd whole number (x.25 or x.75): no other tenth-and-a-half is a binary fraction.
bool IsExactHalf(double magnitude) {
  const double quarters = magnitude * 4.0;  // exact: a power-of-two scaling
  return std::isfinite(quarters) && std::fmod(quarters, 2.0) == 1.0;
}

// The rounded text from whole arithmetic, where that is provably what exact rounding gives: ten
// times the magnitude is formed with one rounding error of at most half a unit in its last
// place, so unless it lands within a unit of a half, it rounds the way the exact value does.
// Writing a reading happens once a line on the console and once in the file, so this is the
// common case made cheap; everything else takes the exact route below.
bool FormatTenths(double magnitude, char* digits, int& written) {
  if (!(magnitude < 1e14)) return false;
  const double scaled = magnitude * 10.0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact for doubles of this size
  const double unit = std::nextafter(scaled, 2.0 * scaled + 1.0) - scaled;
  if (std::fabs(fraction - 0.5) <= unit) return false;
  auto tenths = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  char reversed[24];
  int count = 0;
  reversed[count++] = static_cast<char>('0' + tenths % 10);
  reversed[count++] = '.';
  tenths /= 10;
  do {
    reversed[count++] = static_cast<char>('0' + tenths % 10);
    tenths /= 10;
  } while (tenths != 0);
  for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  digits[count] = '\0';
  written = count;
  return true;
}

}  // namespace

ReadingText FormatReading(Reading value) {
  ReadingText out;
  const bool negative = std::signbit(value) && value != 0.0;
  const double magnitude = std::fabs(value);

  char digits[ReadingText::kCapacity];
  int written = 0;
  if (!std::isfinite(magnitude)) {
    written = std::snprintf(digits, sizeof digits, "%s", std::isnan(magnitude) ? "nan" : "inf");
  } else if (IsExactHalf(magnitude)) {
    // printf rounds halves to even; every half here goes away from zero instead.
    const double whole = std::floor(magnitude);
    const bool upper_quarter = magnitude - whole == 0.75;
    written = std::snprintf(digits, sizeof digits, "%.0f.%c", whole, upper_quarter ? '8' : '3');
  } else if (!FormatTenths(magnitude, digits, written)) {
    written = std::snprintf(digits, sizeof digits, "%.1f", magnitude);
  }
  if (written < 0) written = 0;
  const std::size_t digit_count = std::strlen(digits);
  const std::size_t length = digit_count + (negative ? 1 : 0);
  for (std::size_t i = length; i < 6; ++i) Append(out, ' ');
  if (negative) Append(out, '-');
  for (std::size_t i = 0; i < digit_count; ++i) Append(out, digits[i]);
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::int16_t Position(std::size_t index) {
  return static_cast<std::int16_t>(index + 1 > 32767 ? 32767 : index + 1);
}

ParsedReading Fault(std::size_t index) { return {0.0, Position(index)}; }

// Decimal digits and point, then a decimal exponent, turned into the nearest double. A value
// beyond the double's range comes back as infinity (and is refused by the caller); one below it
// as zero.
double NearestValue(std::string_view mantissa, long exponent) {
  // "." alone spells zero and has no digits to convert.
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) return 0.0;
  char small[96];
  std::string large;
  char* text = small;
  const std::size_t needed = mantissa.size() + 8;
  if (needed > sizeof small) {
    large.resize(needed);
    text = large.data();
  }
  std::memcpy(text, mantissa.data(), mantissa.size());
  std::snprintf(text + mantissa.size(), 8, "e%ld", exponent);
  // strtod, unlike from_chars, says which way a value out of range went. Nothing here sets a
  // locale, so the point is the C locale's full stop.
  return std::strtod(text, nullptr);
}

}  // namespace

ParsedReading ParseReadingField(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return Fault(n);  // nothing after blanks or sign: the form is incomplete

  const std::size_t mantissa_start = i;
  if (IsDigit(text[i])) {
    while (i < n && IsDigit(text[i])) ++i;
    if (i < n && text[i] == '.') {
      ++i;
      while (i < n && IsDigit(text[i])) ++i;
    }
  } else if (text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i;
  } else {
    return Fault(i);
  }
  const std::string_view mantissa = text.substr(mantissa_start, i - mantissa_start);

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i == n) return Fault(n);
    bool out_of_range = false;
    if (IsDigit(text[i])) {
      while (i < n && IsDigit(text[i])) {
        exponent = exponent * 10 + (text[i] - '0');
        if (exponent > 63) out_of_range = true, exponent = 64;
        ++i;
      }
    } else if (text[i] == '$') {
      ++i;
      if (i == n) return Fault(n);
      if (HexValue(text[i]) < 0) return Fault(i);
      while (i < n && HexValue(text[i]) >= 0) {
        exponent = exponent * 16 + HexValue(text[i]);
        if (exponent > 63) out_of_range = true, exponent = 64;
        ++i;
      }
    } else {
      return Fault(i);
    }
    if (i < n) return Fault(i);
    if (out_of_range) return Fault(n);
    if (exponent_negative) exponent = -exponent;
  }
  if (i < n) return Fault(i);

  double value = NearestValue(mantissa, exponent);
  if (value > kLargestReading) return Fault(n);
  if (value < kSmallestReading) value = 0.0;  // too small to hold: zero, not an error
  if (negative && value != 0.0) value = -value;
  return {value, 0};
}

Reading CelsiusToFahrenheit(Reading celsius) { return celsius * 9.0 / 5.0 + 32.0; }
