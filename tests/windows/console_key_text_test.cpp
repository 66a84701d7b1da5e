/*
 * Checks ConsoleKeyText::Translate and TypesText on made-up console key events. Typed runs a
 * sequence through one translator and joins the bytes each event yields. Because one translator is
 * used, state such as a waiting first half of a character, or an Alt code, carries from one event
 * to the next.
 */
#include "common/platform/windows/console_key_text_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::windows::ConsoleKeyEvent;
using platform::windows::ConsoleKeyText;
using platform::windows::TypedBytes;

constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kLeftArrow = 0x25;
constexpr std::uint16_t kLetterA = 0x41;
constexpr std::uint16_t kAlt = platform::windows::kAltVirtualKey;

// An event is built as a pressed flag, virtual key, character and repeat count; the key defaults
// to the letter A.
ConsoleKeyEvent Press(char16_t character, std::uint16_t key = kLetterA, std::uint16_t repeat = 1) {
  return {true, key, character, repeat};
}
ConsoleKeyEvent Release(char16_t character, std::uint16_t key = kLetterA) { return {false, key, character, 1}; }

// What a run of events types, as the dialogue reads it.
std::string Typed(const std::vector<ConsoleKeyEvent>& events) {
  ConsoleKeyText text;
  std::string typed;
  for (const ConsoleKeyEvent& event : events) {
    const TypedBytes bytes = text.Translate(event);
    // An event's bytes are appended `times` times, so a repeat count of 3 gives "xxx".
    for (std::uint16_t time = 0; time < bytes.times; ++time) {
      for (std::size_t i = 0; i < bytes.length; ++i) typed += static_cast<char>(bytes.bytes[i]);
    }
  }
  return typed;
}

struct KeyCase {
  const char* what;
  std::vector<ConsoleKeyEvent> events;
  std::string typed;
};

TEST(ConsoleKeyText, TypesWhatTheKeysMeanAndNothingForTheRest) {
  // The expected strings are UTF-8. A lone second half, or a first half followed by anything else,
  // yields nothing for the half. An Alt code types on the release of Alt that carries the
  // character.
  const KeyCase cases[] = {
      {"a letter, pressed and released", {Press(u'a'), Release(u'a')}, "a"},
      {"Shift alone", {Press(0, kShift), Release(0, kShift)}, ""},
      {"Shift with a letter", {Press(0, kShift), Press(u'A'), Release(u'A'), Release(0, kShift)}, "A"},
      {"an arrow key", {Press(0, kLeftArrow), Release(0, kLeftArrow)}, ""},
      {"Enter, Backspace, Esc", {Press(u'\r', 0x0D), Press(u'\b', 0x08), Press(0x1B, 0x1B)}, "\r\b\x1b"},
      {"a held key", {Press(u'x', 0x58, 3)}, "xxx"},
      {"a repeat count of 0 is one key", {Press(u'x', 0x58, 0)}, "x"},
      {"a letter outside ASCII", {Press(u'\u00e9')}, "\xc3\xa9"},
      {"the euro sign", {Press(u'\u20ac')}, "\xe2\x82\xac"},
      {"a character in two halves", {Press(0xD83D), Press(0xDE00)}, "\xf0\x9f\x98\x80"},
      {"a second half alone", {Press(0xDE00), Press(u'a')}, "a"},
      {"a first half with no second half", {Press(0xD83D), Press(u'a')}, "a"},
      {"Alt and digits on the number pad", {Press(0, kAlt), Press(0, 0x61), Release(0, 0x61), Release(u'\u00fc', kAlt)},
       "\xc3\xbc"},
      {"a released key that is not Alt", {Release(u'q')}, ""},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Typed(c.events), c.typed) << c.what;
}

TEST(ConsoleKeyText, TheKeyTestSeesExactlyTheEventsThatType) {
  // TypesText must be true exactly for the events that type in the cases above. A first half
  // counts, although it types only together with its second.
  EXPECT_TRUE(platform::windows::TypesText(Press(u'a')));
  EXPECT_TRUE(platform::windows::TypesText(Press(0xD83D)));  // its second half follows
  EXPECT_TRUE(platform::windows::TypesText(Release(u'\u00fc', kAlt)));
  EXPECT_FALSE(platform::windows::TypesText(Release(u'a')));
  EXPECT_FALSE(platform::windows::TypesText(Press(0, kShift)));
  EXPECT_FALSE(platform::windows::TypesText(Press(0, kLeftArrow)));
}

}  // namespace
