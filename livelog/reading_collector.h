// The live stream turned into reading texts: one line per reading, ended by a line feed alone.
// Of the bytes before it only minus, full stop, slash and digits are kept, six at most.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/reading_text.h"

namespace livelog {

class ReadingTextCollector {
 public:
  static constexpr std::size_t kMaxLength = 6;

  // Takes one received byte; true when it completed the line.
  bool Feed(std::uint8_t byte) {
    if (byte == 0x0A) return true;
    if (byte >= 0x2D && byte <= 0x39 && length_ < kMaxLength) text_[length_++] = static_cast<char>(byte);
    return false;
  }
  void Clear() { length_ = 0; }
  std::string_view text() const { return {text_.data(), length_}; }

 private:
  std::array<char, kMaxLength> text_{};
  std::size_t length_ = 0;
};

// The reading a text spells, or nothing when it spells none (an empty line, noise): the line
// still counts, as a line that is not a reading.
inline std::optional<Reading> ParseReadingText(std::string_view text) {
  const ParsedReading parsed = ParseReadingField(text);
  if (parsed.error_position != 0) return std::nullopt;
  return parsed.value;
}

}  // namespace livelog
