// Whole numbers as typed in answers and as shown on the console. No I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The longest word a whole-number answer is taken from.
inline constexpr std::size_t kIntegerWordLength = 32;

// An optional sign, then decimal digits within the 32-bit signed range, or "$" and one to eight
// hexadecimal digits taken as a 32-bit two's-complement value. Nothing else.
std::optional<std::int32_t> ParseIntegerWord(std::string_view word);

struct IntegerText {
  std::array<char, 48> text{};
  std::size_t length = 0;
  std::string_view view() const { return {text.data(), length}; }
};

// Decimal, "-" when negative, right-justified with blanks in the given width (never cut).
IntegerText FormatInteger(std::int64_t value, int width);
