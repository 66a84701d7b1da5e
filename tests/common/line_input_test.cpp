#include <gtest/gtest.h>

#include <string>

#include "common/key_decoder.h"
#include "common/line_editor.h"
#include "common/typed_name.h"

namespace {

struct Typed {
  std::string line;
  std::string echo;
  bool entered = false;
};

Typed TypeBytes(const std::string& bytes, bool from_file = false) {
  KeyDecoder decoder(from_file);
  LineEditor editor;
  Typed result;
  for (unsigned char byte : bytes) {
    std::optional<Key> key = decoder.Feed(byte);
    if (!key) continue;
    LineEditor::Echo echo;
    result.entered = editor.Feed(*key, echo);
    result.echo += echo.view();
    if (result.entered) break;
  }
  if (!result.entered) {
    if (std::optional<Key> key = decoder.Timeout()) {
      LineEditor::Echo echo;
      editor.Feed(*key, echo);
      result.echo += echo.view();
    }
  }
  result.line = editor.line();
  return result;
}

TEST(LineInput, EditsTheLineAsTyped) {
  struct Case {
    const char* bytes;
    const char* line;
    bool entered;
  } cases[] = {
      {"abc\r", "abc", true},
      {"abd\x7f" "c\r", "abc", true},
      {"ab\x08\x08\x08x\r", "x", true},
      {"junk\x1b", "", false},                 // a lone Esc, known by the pause after it
      {"junk\x1b\x1b[Afine\r", "fine", true},  // Esc clears, then an arrow key is ignored
      {"a\x1b[1;5Cb\x1bOPc\r", "abc", true},   // cursor and function keys type nothing
      {"a\x03\x1a\x1c\x0a" "b\r", "ab", true}, // control keys are ignored, a line feed too
  };
  for (const Case& c : cases) {
    const Typed typed = TypeBytes(c.bytes);
    EXPECT_EQ(typed.line, c.line) << c.bytes;
    EXPECT_EQ(typed.entered, c.entered) << c.bytes;
  }
}

TEST(LineInput, AFullLineRefusesMoreWithTheBellInsteadOfCuttingLater) {
  const std::size_t longest = LineEditor::kMaxLength;
  ASSERT_EQ(longest, TypedName::kCapacity);  // a typed line always fits in a name whole
  const Typed full = TypeBytes(std::string(longest + 2, 'x') + "\r");
  EXPECT_EQ(full.line, std::string(longest, 'x'));
  EXPECT_EQ(full.echo, std::string(longest, 'x') + "\a\a\r\n");  // what is shown is what is kept

  // Room made again takes characters again.
  const Typed edited = TypeBytes(std::string(longest, 'x') + "y\x7fz\r");
  EXPECT_EQ(edited.line, std::string(longest - 1, 'x') + "z");
}

TEST(LineInput, EchoesErasures) {
  EXPECT_EQ(TypeBytes("ab\x7f\r").echo, "ab\b \b\r\n");
}

TEST(LineInput, LinesFromAFileEndAtLineFeedsOnce) {
  EXPECT_TRUE(TypeBytes("abc\n", true).entered);
  KeyDecoder decoder(true);
  decoder.Feed('\r');
  EXPECT_EQ(decoder.Feed('\n')->kind, Key::Kind::kIgnored);
  // The LF of the pair taken by the caller: the next LF is an empty line of its own.
  decoder.Feed('\r');
  decoder.LineFeedTaken();
  EXPECT_EQ(decoder.Feed('\n')->kind, Key::Kind::kEnter);
}

}  // namespace
