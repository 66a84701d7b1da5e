// What one key event of the Windows console types, as the bytes the dialogue reads.
//
// The console reports keys, not bytes: a press and a release for every key, Shift or an arrow
// with no character at all, a character as UTF-16 (two events for one outside the basic plane),
// and a held key as one event with a repeat count. The dialogue reads UTF-8 bytes one at a time,
// as it does from a terminal. Plain logic, without the system's headers, so that it is tested
// alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::windows {

// The fields of a KEY_EVENT_RECORD that decide what is typed.
struct ConsoleKeyEvent {
  bool key_down = false;
  std::uint16_t virtual_key = 0;
  char16_t character = 0;
  std::uint16_t repeat_count = 1;
};

struct TypedBytes {
  std::array<unsigned char, 4> bytes{};
  std::size_t length = 0;  // 0: the event types nothing
  std::uint16_t times = 0;  // how often the bytes are typed (a held key)
};

// The Alt key: a character typed as Alt + digits on the number pad arrives with its release.
inline constexpr std::uint16_t kAltVirtualKey = 0x12;

// True when the event types something, or begins a character that its next event completes.
bool TypesText(const ConsoleKeyEvent& event);

class ConsoleKeyText {
 public:
  TypedBytes Translate(const ConsoleKeyEvent& event);

 private:
  char16_t high_surrogate_ = 0;  // the first half of a character outside the basic plane
};

}  // namespace platform::windows
