// ParseReadingField over any text, checked against an independent reading of the field's form,
// and every good value written with FormatReading and read back.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "common/reading_text.h"
#include "fuzz/fuzz_check.h"

namespace {

// Texts whose value exceeds this fail one past their end in ExpectedParse; a positive value under
// kSmallestReading, zero included, reads as an unsigned 0 with no error, so no -0 can come out.
constexpr double kLargestReading = 0x1p127;
constexpr double kSmallestReading = 0x1p-128;

// What the field's form says about a text, found by walking a table of states instead of the
// parser's nested branches, so that the two do not share a mistake.
enum class State { kBlanks, kSign, kWhole, kPoint, kFraction, kExponentMark, kExponentSign,
                   kExponentDigits, kHexMark, kHexDigits, kFault };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The form's grammar: leading blanks, an optional sign, digits with an optional point, then an
// optional E with an optional sign and either decimal digits or "$" and hexadecimal digits.
State Next(State state, char c) {
  const bool digit = IsDigit(c);
  const bool exponent_mark = c == 'E' || c == 'e';
  const bool sign = c == '+' || c == '-';
  switch (state) {
    case State::kBlanks:
      if (c == ' ') return State::kBlanks;
      if (sign) return State::kSign;
      // Any other character is judged as if it came right after a sign.
      [[fallthrough]];
    case State::kSign:
      if (digit) return State::kWhole;
      if (c == '.') return State::kPoint;
      return State::kFault;
    case State::kWhole:
      if (digit) return State::kWhole;
      if (c == '.') return State::kPoint;
      if (exponent_mark) return State::kExponentMark;
      return State::kFault;
    case State::kPoint:
    case State::kFraction:
      if (digit) return State::kFraction;
      if (exponent_mark) return State::kExponentMark;
      return State::kFault;
    case State::kExponentMark:
      if (sign) return State::kExponentSign;
      // With no sign, the character is judged as the first exponent character.
      [[fallthrough]];
    case State::kExponentSign:
      if (digit) return State::kExponentDigits;
      if (c == '$') return State::kHexMark;
      return State::kFault;
    case State::kExponentDigits:
      return digit ? State::kExponentDigits : State::kFault;
    case State::kHexMark:
    case State::kHexDigits:
      return IsHexDigit(c) ? State::kHexDigits : State::kFault;
    case State::kFault:
      break;
  }
  return State::kFault;
}

// Text that stops in any other state fails one past its end; the empty text stays in kBlanks and
// so fails at 1.
bool Complete(State state) {
  return state == State::kWhole || state == State::kPoint || state == State::kFraction ||
         state == State::kExponentDigits || state == State::kHexDigits;
}

struct Expected {
  double value = 0.0;
  std::size_t error_position = 0;
};

// error_position is 1-based: the index of the first refused character, size + 1 when the text
// stops early or the value is out of range, 0 on success. For example "-1.5E$A" gives mantissa
// "1.5" and exponent 10, spelt "1.5e10", giving -1.5e10.
Expected ExpectedParse(std::string_view text) {
  State state = State::kBlanks;
  bool negative = false;
  bool exponent_negative = false;
  long exponent = 0;
  std::string mantissa;
  bool mantissa_has_digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    state = Next(state, c);
    if (state == State::kFault) return {0.0, i + 1};
    switch (state) {
      case State::kSign: negative = c == '-'; break;
      case State::kWhole:
      case State::kPoint:
      case State::kFraction:
        mantissa += c;
        mantissa_has_digit = mantissa_has_digit || IsDigit(c);
        break;
      case State::kExponentSign: exponent_negative = c == '-'; break;
      case State::kExponentDigits:
        // The cap keeps long digit runs from overflowing; any capped exponent already fails the
        // limit of 63 below.
        exponent = std::min(exponent * 10 + (c - '0'), 1000L);
        break;
      case State::kHexDigits: {
        // OR-ing 0x20 lowercases 'A' to 'F', so both cases share one subtraction.
        const long digit = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        exponent = std::min(exponent * 16 + digit, 1000L);
        break;
      }
      default: break;
    }
  }
  if (!Complete(state)) return {0.0, text.size() + 1};
  // The limit holds for the magnitude, so "1E-64" fails just as "1E64" does.
  if (exponent > 63) return {0.0, text.size() + 1};
  // A mantissa of only a point, as in "." or ".E5", reads as 0 without error.
  if (!mantissa_has_digit) return {0.0, 0};
  const std::string spelt = mantissa + "e" + std::to_string(exponent_negative ? -exponent : exponent);
  double value = std::strtod(spelt.c_str(), nullptr);
  if (value > kLargestReading) return {0.0, text.size() + 1};
  // The sign is dropped here, so "-0" and "-1E-63" both give an unsigned 0.
  if (value < kSmallestReading) return {0.0, 0};
  return {negative ? -value : value, 0};
}

// 0.05 is half of the single decimal the writer keeps; the epsilon term allows for rounding in
// large values.
bool WithinOneRounding(double back, double value) {
  return std::fabs(back - value) <= 0.05 + std::fabs(value) * 4 * std::numeric_limits<double>::epsilon();
}

// The parser's result is checked against its own rules, then against ExpectedParse bit for bit,
// then written and read back.
void CheckParse(std::string_view text) {
  const ParsedReading parsed = ParseReadingField(text);
  const std::string shown = Escaped(text);
  const int position = parsed.error_position;
  // Position 0 is success; any other value must name a character of the text or the place just
  // past its end.
  FUZZ_CHECK(position == 0 || (position >= 1 && static_cast<std::size_t>(position) <= text.size() + 1),
             "text '%s' position %d", shown.c_str(), position);
  FUZZ_CHECK(!std::signbit(parsed.value) || parsed.value != 0.0, "text '%s' gave -0", shown.c_str());
  if (position != 0) {
    FUZZ_CHECK(parsed.value == 0.0, "text '%s' failed at %d but gave %.17g", shown.c_str(), position,
               parsed.value);
  }

  const Expected expected = ExpectedParse(text);
  FUZZ_CHECK(static_cast<std::size_t>(position) == expected.error_position,
             "text '%s' position %d, the form says %zu", shown.c_str(), position, expected.error_position);
  FUZZ_CHECK(parsed.value == expected.value, "text '%s' value %.17g, expected %.17g", shown.c_str(),
             parsed.value, expected.value);
  // Only a successful parse has a value to write and read back.
  if (position != 0) return;

  FUZZ_CHECK(std::isfinite(parsed.value) && std::fabs(parsed.value) <= kLargestReading,
             "text '%s' value %.17g beyond a reading", shown.c_str(), parsed.value);
  // What a writer makes of the value reads back to it within the one decimal it keeps; a file
  // field holds 7 characters, longer texts are read here whole.
  const ReadingText written = FormatReading(parsed.value);
  const ParsedReading back = ParseReadingField(written.view());
  FUZZ_CHECK(back.error_position == 0 && WithinOneRounding(back.value, parsed.value),
             "text '%s' value %.17g written '%s' read back %.17g (position %d)", shown.c_str(), parsed.value,
             std::string(written.view()).c_str(), back.value, back.error_position);
}

// The written form of any double: blanks only in front, an optional minus, digits, a point and
// one digit; at least 6 characters; read back within its rounding while a reading can hold it.
void CheckFormat(double value) {
  // NaN and infinities have no written form to check here.
  if (!std::isfinite(value)) return;
  const ReadingText written = FormatReading(value);
  const std::string_view text = written.view();
  const std::string shown(text);
  FUZZ_CHECK(text.size() >= 6 && text.size() < ReadingText::kCapacity, "%.17g written '%s'", value,
             shown.c_str());
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Blanks only pad to the width of 6, so a text longer than 6 starts with its sign or a digit.
  FUZZ_CHECK(i == 0 || text.size() == 6, "%.17g written '%s': blanks beyond 6 columns", value, shown.c_str());
  const bool minus = i < text.size() && text[i] == '-';
  FUZZ_CHECK(minus == (value < 0.0), "%.17g written '%s': sign", value, shown.c_str());
  if (minus) ++i;
  const std::size_t whole_start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // The whole part has at least one digit and starts with 0 only when it is that single 0.
  FUZZ_CHECK(i > whole_start && (text[whole_start] != '0' || i == whole_start + 1),
             "%.17g written '%s': whole part", value, shown.c_str());
  // The text must end right after the point and its one digit.
  FUZZ_CHECK(i + 2 == text.size() && text[i] == '.' && IsDigit(text[i + 1]), "%.17g written '%s': fraction",
             value, shown.c_str());
  // Larger values are written, but the parser rejects them, so there is nothing to read back.
  if (std::fabs(value) > kLargestReading) return;
  const ParsedReading back = ParseReadingField(text);
  FUZZ_CHECK(back.error_position == 0 && WithinOneRounding(back.value, value),
             "%.17g written '%s' read back %.17g (position %d)", value, shown.c_str(), back.value,
             back.error_position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;  // the position is 16 bits; a reading file's fields are 7 bytes
  CheckParse(std::string_view(reinterpret_cast<const char*>(data), size));
  // An input of exactly eight bytes is also taken as the raw bits of a double.
  if (size == sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    CheckFormat(value);
  }
  return 0;
}
