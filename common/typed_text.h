// Answers taken from typed lines as from a text: a read takes characters of the current line and
// has a new line typed only when it needs more. Each typed line ends in CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/typed_name.h"

struct TypedLine {
  std::array<char, kLongestTypedLine + 2> bytes{};  // up to kLongestTypedLine characters, then CR LF
  std::size_t length = 0;
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Has the user type one line and stores it with its CR LF.
  virtual void TypeLine(TypedLine& line) = 0;
};

class TypedText {
 public:
  explicit TypedText(LineSource& source) : source_(source) {}

  // The whole line, exactly as typed (a line is never longer than a name can be).
  TypedName ReadName();
  // The first character of the line, then the rest of the line skipped. An empty line gives CR
  // and ends there: the answer is taken at once, and the next line is left for the next question.
  unsigned char ReadAnswerChar();
  // The whole number of the next word; nullopt when the word is not one.
  std::optional<std::int32_t> ReadInteger();

 private:
  void HaveLine();       // has a new line typed when the current one is used up
  unsigned char Next();  // the next character, from a new line if need be
  bool LineUsedUp() const { return position_ >= line_.length; }
  void SkipRestOfLine();
  void SkipLineFeed();  // the LF of the CR LF just taken

  LineSource& source_;
  TypedLine line_;
  std::size_t position_ = 0;
};
