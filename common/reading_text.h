// The text of one reading, and the number a text spells. No I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Reading = double;

// The reading text form: rounded to one decimal, halves away from zero, right-justified to at
// least 6 characters, never cut: room for every finite double (up to 309 whole digits).
struct ReadingText {
  static constexpr std::size_t kCapacity = 320;
  std::array<char, kCapacity> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};

ReadingText FormatReading(Reading value);

struct ParsedReading {
  Reading value = 0.0;
  std::int16_t error_position = 0;  // 0 for a good number, else the 1-based place of the fault
};

// A field of a reading file: blanks, optional sign, digits with an optional point, optional
// exponent (decimal, or "$" and hexadecimal) between -63 and 63.
ParsedReading ParseReadingField(std::string_view text);

// Multiply by 9, divide by 5, add 32, in this order.
Reading CelsiusToFahrenheit(Reading celsius);
