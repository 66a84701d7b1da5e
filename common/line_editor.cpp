/*
 * Collects keys into a fixed-size line and echoes every change; Enter returns true and leaves the
 * text in the buffer.
 */
#include "common/line_editor.h"

namespace {
// A UTF-8 continuation byte takes no column of its own on the screen.
bool TakesColumn(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

void LineEditor::EraseLast(Echo& echo) {
  if (length_ == 0) return;
  --length_;
  // Only the lead byte of a character moves the cursor back: erasing "é" drops its continuation
  // byte silently, then echoes "\b \b" for its lead byte.
  if (TakesColumn(chars_[length_])) echo.Append("\b \b");
}

bool LineEditor::Feed(const Key& key, Echo& echo) {
  switch (key.kind) {
    case Key::Kind::kCharacter:
      if (length_ < kMaxLength) {
        chars_[length_++] = static_cast<char>(key.byte);
        echo.Append(std::string_view(&chars_[length_ - 1], 1));
      } else {
        // A full line takes no further characters, and the bell sounds instead.
        echo.Append("\a");
      }
      return false;
    case Key::Kind::kBackspace:
      EraseLast(echo);
      return false;
    case Key::Kind::kEscape:
      while (length_ > 0) EraseLast(echo);
      return false;
    case Key::Kind::kEnter:
      echo.Append("\r\n");
      return true;
    case Key::Kind::kIgnored:
      return false;
  }
  return false;
}
