/*
 * Tests TypedText, which reads names, answer characters and integers from whole lines that a
 * LineSource delivers with CR LF endings. ScriptedLines plays the user and throws when asked for a
 * line it does not have. Each test therefore also checks that no read waits for more lines than
 * its input needs.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "common/typed_text.h"

namespace {

// Lines as the user would type them; running out means the program waited for one more line.
class ScriptedLines final : public LineSource {
 public:
  explicit ScriptedLines(std::initializer_list<std::string> lines) : lines_(lines) {}
  // Appends the next scripted line and its CR LF after the bytes already in the line, as Enter
  // would deliver them.
  void TypeLine(TypedLine& line) override {
    if (lines_.empty()) throw std::runtime_error("waited for another line");
    const std::string typed = lines_.front() + "\r\n";
    lines_.pop_front();
    for (char c : typed) line.bytes[line.length++] = c;
    ++typed_;
  }
  int typed() const { return typed_; }
  std::size_t left() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
  int typed_ = 0;
};

TEST(TypedText, NameIsTheWholeLineAsTyped) {
  const std::string longest(TypedName::kCapacity, 'n');
  // Spaces at either end are kept, an empty line gives an empty name, and a name of exactly
  // kCapacity characters fits whole.
  ScriptedLines lines{"greenhouse/2024-06-01-bench3.txt", " my file.txt ", "", longest, "after"};
  TypedText text(lines);
  EXPECT_EQ(text.ReadName().view(), "greenhouse/2024-06-01-bench3.txt");
  EXPECT_EQ(text.ReadName().view(), " my file.txt ");
  EXPECT_EQ(text.ReadName().view(), "");
  const TypedName whole = text.ReadName();
  EXPECT_EQ(whole.view(), longest);
  EXPECT_EQ(whole.c_str()[whole.length], '\0');  // ready for the host's file calls
  EXPECT_EQ(text.ReadName().view(), "after");
}

TEST(TypedText, AnswerCharIsTheFirstCharacterOfItsLine) {
  ScriptedLines lines{"yes", " y", "n"};
  TypedText text(lines);
  EXPECT_EQ(text.ReadAnswerChar(), 'y');
  EXPECT_EQ(text.ReadAnswerChar(), ' ');
  EXPECT_EQ(text.ReadAnswerChar(), 'n');
  EXPECT_EQ(lines.left(), 0u);
}

TEST(TypedText, EmptyAnswerIsTakenAtOnceAndLeavesTheNextLine) {
  ScriptedLines lines{"", "42", "", "y"};
  TypedText text(lines);
  // The answer to an empty line is its '\r', and only that one line is consumed.
  EXPECT_EQ(text.ReadAnswerChar(), '\r');
  EXPECT_EQ(lines.typed(), 1);  // no second line was waited for
  EXPECT_EQ(text.ReadInteger(), 42);
  EXPECT_EQ(text.ReadAnswerChar(), '\r');
  EXPECT_EQ(text.ReadAnswerChar(), 'y');
  EXPECT_EQ(lines.left(), 0u);
}

TEST(TypedText, IntegerSkipsBlankLinesAndDropsTheRestOfItsLine) {
  // "$1F" reads as 31, and "4x" reads as no number. However an integer ends, the rest of its line
  // is dropped, so "next" is later read whole as a name.
  ScriptedLines lines{"  42  ", "12 34", "", "   ", "$1F", "+7", "-3", "4x", "next"};
  TypedText text(lines);
  EXPECT_EQ(text.ReadInteger(), 42);
  EXPECT_EQ(text.ReadInteger(), 12);
  EXPECT_EQ(text.ReadInteger(), 31);  // the empty and blank lines were passed over
  EXPECT_EQ(text.ReadInteger(), 7);
  EXPECT_EQ(text.ReadInteger(), -3);
  EXPECT_EQ(text.ReadInteger(), std::nullopt);
  EXPECT_EQ(text.ReadName().view(), "next");
}

TEST(TypedText, IntegerWordIsAtMostThirtyTwoCharacters) {
  ScriptedLines lines{std::string(40, '1'), "5"};
  TypedText text(lines);
  EXPECT_EQ(text.ReadInteger(), std::nullopt);  // 32 digits are beyond 32 bits
  EXPECT_EQ(text.ReadInteger(), 5);
}

}  // namespace
