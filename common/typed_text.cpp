#include "common/typed_text.h"

#include "common/integer_answer.h"

namespace {
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;
bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }
}  // namespace

void TypedText::HaveLine() {
  if (!LineUsedUp()) return;
  line_.length = 0;
  source_.TypeLine(line_);
  position_ = 0;
}

unsigned char TypedText::Next() {
  HaveLine();
  return static_cast<unsigned char>(line_.bytes[position_++]);
}

void TypedText::SkipLineFeed() {
  if (!LineUsedUp() && static_cast<unsigned char>(line_.bytes[position_]) == kLineFeed) ++position_;
}

void TypedText::SkipRestOfLine() {
  while (Next() != kCarriageReturn) {
  }
  SkipLineFeed();
}

TypedName TypedText::ReadName() {
  TypedName name;
  HaveLine();
  // The capacity test only guards the array: a typed line never holds more than a name can.
  while (!LineUsedUp() && static_cast<unsigned char>(line_.bytes[position_]) != kCarriageReturn &&
         name.length < TypedName::kCapacity) {
    name.text[name.length++] = line_.bytes[position_++];
  }
  name.text[name.length] = '\0';
  SkipRestOfLine();
  return name;
}

unsigned char TypedText::ReadAnswerChar() {
  const unsigned char answer = Next();
  // The CR of an empty line is its end already; skipping on would swallow the next line.
  if (answer == kCarriageReturn) SkipLineFeed();
  else SkipRestOfLine();
  return answer;
}

std::optional<std::int32_t> TypedText::ReadInteger() {
  unsigned char c = Next();
  while (IsBlankOrControl(c)) c = Next();
  std::array<char, kIntegerWordLength> word{};
  std::size_t length = 0;
  word[length++] = static_cast<char>(c);
  while (length < word.size() && !LineUsedUp() &&
         !IsBlankOrControl(static_cast<unsigned char>(line_.bytes[position_]))) {
    word[length++] = line_.bytes[position_++];
  }
  const auto value = ParseIntegerWord(std::string_view(word.data(), length));
  SkipRestOfLine();
  return value;
}
