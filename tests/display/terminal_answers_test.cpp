/*
 * Feeds byte strings to TerminalAnswerReader one byte at a time and checks what it pulls out:
 * device attributes, which complete the reading; the sixel feature; a graphics-protocol OK for
 * image 4711; text-area and cell sizes from window reports; and the bytes a user typed, which are
 * kept in their order apart from the answers.
 */
#include "plotlog/display/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using plotlog::TerminalAnswerReader;
using plotlog::TerminalAnswers;

// Expected result of one case; typed holds every byte that was not part of an answer.
struct Outcome {
  bool complete = false;
  bool sixel = false;
  bool kitty = false;
  std::string typed;
};

// Each byte is passed as unsigned so that UTF-8 bytes above 0x7f arrive as values from 128 to 255.
// Finish settles whatever sequence is still open at the end, which the cut-short cases depend on.
TerminalAnswerReader Read(std::string_view bytes, bool finish = true) {
  TerminalAnswerReader reader;
  for (char c : bytes) reader.Take(static_cast<unsigned char>(c));
  if (finish) reader.Finish();
  return reader;
}

TEST(TerminalAnswerReaderTest, RecognisesAnswersAndKeepsTypedBytesInOrder) {
  struct Case {
    const char* name;
    std::string_view bytes;
    Outcome want;
  };
  // Sixel is a 4 among the features after the first number, not a first number of 4. Escape-led
  // keys such as cursor, function and Alt keys go to typed, while OSC and DCS strings are dropped.
  // A cut-short key stays typed, a cut-short answer is dropped, and neither is complete.
  const Case cases[] = {
      {"VT340-like attributes", "\x1b[?63;1;2;4;6;9;15;22c", {true, true, false, ""}},
      {"attributes without sixel", "\x1b[?65;1;9c", {true, false, false, ""}},
      {"class 4 is not the sixel feature", "\x1b[?4;6c", {true, false, false, ""}},
      {"empty feature list", "\x1b[?62;c", {true, false, false, ""}},
      {"graphics protocol OK", "\x1b_Gi=4711;OK\x1b\\\x1b[?62;22c", {true, false, true, ""}},
      {"graphics protocol refusal", "\x1b_Gi=4711;ENOTSUPPORTED:no\x1b\\\x1b[?62c", {true, false, false, ""}},
      {"an OK for another image", "\x1b_Gi=12;OK\x1b\\\x1b[?62c", {true, false, false, ""}},
      {"both kinds", "\x1b_Gi=4711;OK\x1b\\\x1b[?65;4;6c", {true, true, true, ""}},
      {"keys between answers", "a\x1b[4;480;640tb\x1b[Ac\x1b[?62;4c", {true, true, false, "ab\x1b[Ac"}},
      {"Escape key before an answer", "\x1b\x1b[?62c", {true, false, false, "\x1b"}},
      {"Alt with a key", "\x1bx\x1b[?62c", {true, false, false, "\x1bx"}},
      {"function key", "\x1bOP\x1b[15~\x1b[?62c", {true, false, false, "\x1bOP\x1b[15~"}},
      {"sequence broken by Enter", "\x1b[1\r\x1b[?62c", {true, false, false, "\x1b[1\r"}},
      {"modified cursor key", "\x1b[1;5A\x1b[?62c", {true, false, false, "\x1b[1;5A"}},
      {"UTF-8 text", "\xc3\xa9\x1b[?62c", {true, false, false, "\xc3\xa9"}},
      {"OSC answer ended by BEL", "\x1b]11;rgb:0/0/0\x07\x1b[?62c", {true, false, false, ""}},
      {"string ended by a new sequence", "\x1bPq junk\x1b[?62c", {true, false, false, ""}},
      {"no answer, Escape alone", "q\x1b", {false, false, false, "q\x1b"}},
      {"no answer, key cut short", "\x1b[", {false, false, false, "\x1b["}},
      {"attributes answer cut short", "z\x1b[?62;4", {false, false, false, "z"}},
      {"graphics answer cut short", "\x1b_Gi=4711;O", {false, false, false, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalAnswerReader reader = Read(c.bytes);
    EXPECT_EQ(reader.Complete(), c.want.complete);
    EXPECT_EQ(reader.answers().sixel, c.want.sixel);
    EXPECT_EQ(reader.answers().kitty, c.want.kitty);
    EXPECT_EQ(reader.typed(), c.want.typed);
  }
}

TEST(TerminalAnswerReaderTest, ReadsTextAreaAndCellSizes) {
  // Report 4 gives the text area's height before its width, and report 6 gives the cell's height
  // before its width, so 600;800 reads as 800 pixels wide.
  const TerminalAnswers answers = Read("\x1b[4;600;800t\x1b[6;16;8t\x1b[?1;2c").answers();
  EXPECT_EQ(answers.text_area_width, 800);
  EXPECT_EQ(answers.text_area_height, 600);
  EXPECT_EQ(answers.cell_width, 8);
  EXPECT_EQ(answers.cell_height, 16);
  // Other window reports are not sizes.
  const TerminalAnswers other = Read("\x1b[8;24;80t\x1b[?1;2c").answers();
  EXPECT_EQ(other.text_area_width, 0);
  EXPECT_EQ(other.cell_width, 0);
}

// Complete stays false through the graphics answer and the unfinished attributes, and turns true
// only on the closing c.
TEST(TerminalAnswerReaderTest, CompleteOnlyOnceTheAttributesArrive) {
  TerminalAnswerReader reader;
  for (char c : std::string_view("\x1b_Gi=4711;OK\x1b\\\x1b[?62")) {
    reader.Take(static_cast<unsigned char>(c));
    EXPECT_FALSE(reader.Complete());
  }
  reader.Take('c');
  EXPECT_TRUE(reader.Complete());
}

// A 1000-byte flood keeps only kTypedCapacity typed bytes. An answer padded by 500 bytes is still
// followed to its end, so the attributes after it are recognised and none of the padding leaks
// into typed.
TEST(TerminalAnswerReaderTest, OverlongAnswersAndFloodsStayInTheirRoom) {
  std::string flood(1000, 'k');
  const TerminalAnswerReader typed = Read(flood);
  EXPECT_EQ(typed.typed().size(), TerminalAnswerReader::kTypedCapacity);

  std::string long_answer = "\x1b_Gi=4711;OK";
  long_answer.append(500, 'x');
  long_answer += "\x1b\\\x1b[?62;4c";
  const TerminalAnswerReader reader = Read(long_answer);
  EXPECT_TRUE(reader.Complete());
  EXPECT_TRUE(reader.answers().sixel);
  EXPECT_TRUE(reader.typed().empty());
}

}  // namespace
