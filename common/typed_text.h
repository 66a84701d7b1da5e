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
  std::array<char, 128> bytes{};  // up to 126 characters, then CR LF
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

  // The first 20 characters of the line, exactly as typed; the rest of the line is dropped.
  TypedName ReadName();
  // The first character of the line (CR for an empty line), then the rest of the line skipped.
  // After an empty line the skip reaches into the next line, which is dropped whole.
  unsigned char ReadAnswerChar();
  // The whole number of the next word; nullopt when the word is not one.
  std::optional<std::int32_t> ReadInteger();

 private:
  void HaveLine();       // has a new line typed when the current one is used up
  unsigned char Next();  // the next character, from a new line if need be
  bool LineUsedUp() const { return position_ >= line_.length; }
  void SkipRestOfLine();

  LineSource& source_;
  TypedLine line_;
  std::size_t position_ = 0;
};
