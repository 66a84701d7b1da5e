/*
 * Turns one Windows console key event into the UTF-8 bytes a terminal would give. The two UTF-16
 * halves of a character outside the basic plane are joined across two calls, the class keeping
 * only the pending high half between them.
 */
#include "common/platform/windows/console_key_text_windows.h"

namespace platform::windows {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

TypedBytes Utf8(char32_t code_point, std::uint16_t times) {
  TypedBytes typed;
  typed.times = times;
  auto put = [&typed](unsigned value) { typed.bytes[typed.length++] = static_cast<unsigned char>(value); };
  // Example: U+00E9 takes the two-byte branch, giving 0xC3 then 0xA9.
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
  return typed;
}

}  // namespace

bool TypesText(const ConsoleKeyEvent& event) {
  if (event.character == 0) return false;
  // A release types only for the Alt key, which carries a character typed as Alt and number-pad
  // digits.
  return event.key_down || event.virtual_key == kAltVirtualKey;
}

TypedBytes ConsoleKeyText::Translate(const ConsoleKeyEvent& event) {
  if (!TypesText(event)) return {};
  const char16_t c = event.character;
  // A repeat count of 0 still types once.
  const std::uint16_t times = event.repeat_count == 0 ? 1 : event.repeat_count;
  if (IsHighSurrogate(c)) {
    high_surrogate_ = c;
    return {};
  }
  const char16_t high = high_surrogate_;
  // Cleared by whatever event comes next, so a high half without its low half types nothing.
  high_surrogate_ = 0;
  if (IsLowSurrogate(c)) {
    // Half a character is no character: a low half without its high half types nothing.
    if (high == 0) return {};
    // Example: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const char32_t code_point = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (c - 0xDC00);
    // A joined pair types once; the repeat count is not used.
    return Utf8(code_point, 1);
  }
  return Utf8(c, times);
}

}  // namespace platform::windows
