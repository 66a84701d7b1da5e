// Whole-number answers taken from typed lines: the fuzz input is what the user types, split into
// lines, and the first byte chooses the questions asked (mostly numbers, some names and yes/no
// answers between them, which decide where the next number starts). Each answer is compared with
// a model that works line by line, and each number with an independent reading of 32-bit words.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/integer_answer.h"
#include "common/typed_text.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kLongestLine = kLongestTypedLine;
constexpr std::size_t kWordLength = 32;

struct InputUsedUp {};

// Lines end at CR or LF in the input; a longer stretch is typed as several full lines.
std::deque<std::string> SplitIntoLines(std::string_view input) {
  std::deque<std::string> lines;
  std::string line;
  for (const char c : input) {
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (line.size() == kLongestLine) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += c;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

class FuzzLines final : public LineSource {
 public:
  explicit FuzzLines(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  void TypeLine(TypedLine& line) override {
    if (lines_.empty()) throw InputUsedUp{};
    const std::string typed = lines_.front() + "\r\n";
    lines_.pop_front();
    for (const char c : typed) line.bytes[line.length++] = c;
  }

 private:
  std::deque<std::string> lines_;
};

bool Separates(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

// The 32-bit meaning of a word, worked out without the parser: optional sign, then decimal
// digits within the signed range, or "$" and 1 to 8 hexadecimal digits as two's complement.
std::optional<std::int32_t> WordValue(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  if (word[0] == '$') {
    word.remove_prefix(1);
    if (word.empty() || word.size() > 8) return std::nullopt;
    std::uint64_t bits = 0;
    for (const char c : word) {
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return std::nullopt;
      bits = bits * 16 + static_cast<std::uint64_t>(digit);
    }
    if (negative) bits = (std::uint64_t{1} << 32) - bits;
    bits &= 0xFFFFFFFFu;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  }
  std::int64_t magnitude = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), std::int64_t{1} << 40);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// What each question should take from the lines. Every answer leaves the text at the start of a
// fresh line, so the model needs only whole lines. Nothing to give means the program waits.
class LineModel {
 public:
  explicit LineModel(std::deque<std::string> lines) : lines_(std::move(lines)) {}

  std::optional<std::string> IntegerWord() {
    for (;;) {
      if (lines_.empty()) return std::nullopt;
      const std::string line = lines_.front();
      lines_.pop_front();
      std::size_t start = 0;
      while (start < line.size() && Separates(line[start])) ++start;
      if (start == line.size()) continue;
      std::size_t end = start;
      while (end < line.size() && end - start < kWordLength && !Separates(line[end])) ++end;
      return line.substr(start, end - start);
    }
  }

  std::optional<std::string> Name() {
    if (lines_.empty()) return std::nullopt;
    std::string line = lines_.front();
    lines_.pop_front();
    return line;  // whole: a typed line is never longer than a name can be
  }

  // An empty line answers with its CR and ends there; the next line is the next answer's.
  std::optional<unsigned char> AnswerChar() {
    if (lines_.empty()) return std::nullopt;
    const std::string line = lines_.front();
    lines_.pop_front();
    return static_cast<unsigned char>(line.empty() ? '\r' : line[0]);
  }

 private:
  std::deque<std::string> lines_;
};

void CheckInteger(TypedText& text, LineModel& model, int question) {
  const std::optional<std::string> word = model.IntegerWord();
  std::optional<std::int32_t> value;
  try {
    value = text.ReadInteger();
  } catch (const InputUsedUp&) {
    FUZZ_CHECK(!word, "question %d: waited for a line, the word '%s' was there", question,
               Escaped(word.value_or("")).c_str());
    throw;
  }
  FUZZ_CHECK(word.has_value(), "question %d: answered though the lines had no word", question);
  const std::string shown = Escaped(*word);
  const std::optional<std::int32_t> parsed = ParseIntegerWord(*word);
  FUZZ_CHECK(value == parsed, "question %d: word '%s' read as %s, parsed alone as %s", question, shown.c_str(),
             value ? std::to_string(*value).c_str() : "none", parsed ? std::to_string(*parsed).c_str() : "none");
  const std::optional<std::int32_t> meant = WordValue(*word);
  FUZZ_CHECK(value == meant, "question %d: word '%s' read as %s, means %s", question, shown.c_str(),
             value ? std::to_string(*value).c_str() : "none", meant ? std::to_string(*meant).c_str() : "none");
  if (value) {
    const IntegerText decimal = FormatInteger(*value, 0);
    FUZZ_CHECK(ParseIntegerWord(decimal.view()) == value, "question %d: %d written as '%s' does not read back",
               question, *value, std::string(decimal.view()).c_str());
  }
}

void CheckName(TypedText& text, LineModel& model, int question) {
  const std::optional<std::string> expected = model.Name();
  try {
    const TypedName name = text.ReadName();
    FUZZ_CHECK(expected && name.view() == *expected && name.c_str()[name.length] == '\0',
               "question %d: name '%s', the line gives '%s'", question, Escaped(name.view()).c_str(),
               Escaped(expected.value_or("(none)")).c_str());
  } catch (const InputUsedUp&) {
    FUZZ_CHECK(!expected, "question %d: waited for a line, the name was there", question);
    throw;
  }
}

void CheckAnswerChar(TypedText& text, LineModel& model, int question) {
  const std::optional<unsigned char> expected = model.AnswerChar();
  try {
    const unsigned char answer = text.ReadAnswerChar();
    FUZZ_CHECK(expected && answer == *expected, "question %d: answer 0x%02X, the lines give 0x%02X", question,
               answer, expected.value_or(0));
  } catch (const InputUsedUp&) {
    FUZZ_CHECK(!expected, "question %d: waited for a line, the answer was there", question);
    throw;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const std::uint8_t questions = data[0];
  const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  FuzzLines lines(SplitIntoLines(typed));
  LineModel model(SplitIntoLines(typed));
  TypedText text(lines);
  try {
    // Two bits a question, over and over: a number (twice as often), a name, a yes/no answer.
    for (int question = 0;; ++question) {
      switch ((questions >> (2 * (question % 4))) & 3) {
        case 3: CheckName(text, model, question); break;
        case 2: CheckAnswerChar(text, model, question); break;
        default: CheckInteger(text, model, question); break;
      }
    }
  } catch (const InputUsedUp&) {
  }
  return 0;
}
