#include "plotlog/reading_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace plotlog {

namespace {

constexpr std::array<double, 8> kPowersOfTen{1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7};

// Eight bytes as one word, the first byte lowest, whatever the machine's byte order: one load
// where it is this one.
std::uint64_t EightBytes(const std::byte* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t reversed = 0;
    for (int i = 0; i < 8; ++i) reversed |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
    word = reversed;
  }
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

// Bit 7 of every byte of `word` that is 0, no other bit. Exact: the sums stay within their
// bytes, so no byte's carry marks its neighbour.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return ~(((word & kLowBits) + kLowBits) | word | kLowBits); }
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) { return ZeroBytes(word ^ (kEachByte * c)); }
// Bit 7 of every byte that is a digit: the byte minus '0' (as an exclusive or, which maps the
// digits, and only them, to 0 to 9) is below 10.
constexpr std::uint64_t DigitBytes(std::uint64_t word) {
  const std::uint64_t offset = word ^ (kEachByte * '0');
  return ~(((offset & kLowBits) + kEachByte * (0x80 - 10)) | offset | kLowBits);
}
// The lowest `count` bytes (0 to 8).
constexpr std::uint64_t LowBytes(int count) {
  return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// The value of 8 digit characters, the first one the most significant, held lowest byte first:
// pairs, then fours, then all eight, multiplied together in two steps.
constexpr std::uint32_t EightDigits(std::uint64_t digits) {
  std::uint64_t value = digits - kEachByte * '0';
  value = value * 10 + (value >> 8);
  value = (((value & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((value >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
          32;
  return static_cast<std::uint32_t>(value);
}

// A short line in the writers' form: where its blanks, sign, point, digits and line end are,
// and what its digits are worth. Consecutive lines of a file nearly always share it, and then
// a line is taken with two comparisons and a few operations for its value.
struct LineShape {
  // The bytes of the blanks, the sign, the point and the line end, and what they hold; a line
  // with those bytes and digits in the others has this shape. The first shape fits no line.
  std::uint64_t fixed_mask = 0;
  std::uint64_t fixed_bytes = 1;
  std::uint64_t digits = 0;  // bit 7 of each digit's byte
  // The digits side by side: the bytes before the point kept, those after it moved down one;
  // what stands before the first digit read as zeros; then moved to the top, zeros below, to
  // make eight digits (the bytes past the field drop out there).
  std::uint64_t before_point = ~std::uint64_t{0};
  std::uint64_t lead = 0;
  std::uint64_t lead_zeros = 0;
  int align = 0;
  std::uint64_t low_zeros = 0;
  double divisor = 1.0;  // ten to the number of decimals
  bool negative = false;
  std::size_t advance = 0;  // the line's bytes, its end included
};

// The shape of the field of `length` (1 to 7) bytes at the low end of `word` (its line end not
// yet included), when it has the writers' form: blanks, an optional sign, digits and at most
// one point, with a digit at least. False for any other form.
bool FieldShapeOf(std::uint64_t word, int length, LineShape& shape) {
  const std::uint64_t field = kHighBits & LowBytes(length);
  const std::uint64_t blanks = BytesEqual(word, ' ') & field;
  const int first = std::countr_zero(~blanks & kHighBits) >> 3;
  if (first >= length) return false;
  const auto sign = static_cast<unsigned char>(word >> (8 * first));
  const bool negative = sign == '-';
  const int start = first + ((negative || sign == '+') ? 1 : 0);
  if (start >= length) return false;
  const std::uint64_t body = field & ~LowBytes(start);
  const std::uint64_t digits = DigitBytes(word) & body;
  const std::uint64_t points = BytesEqual(word, '.') & body;
  if ((digits | points) != body || digits == 0 || (points & (points - 1)) != 0) return false;
  LineShape made;
  made.fixed_mask = ((field & ~digits) >> 7) * 0xFF;  // bit 7 spread over its byte
  made.fixed_bytes = word & made.fixed_mask;
  made.digits = digits;
  int count = length;
  int decimals = 0;
  if (points != 0) {
    const int point = std::countr_zero(points) >> 3;
    made.before_point = LowBytes(point);
    --count;
    decimals = length - point - 1;
  }
  made.lead = LowBytes(start);
  made.lead_zeros = kEachByte * '0' & made.lead;
  made.align = 8 * (8 - count);
  made.low_zeros = (kEachByte * '0') >> (8 * count);
  made.divisor = kPowersOfTen[static_cast<std::size_t>(decimals)];
  made.negative = negative;
  shape = made;
  return true;
}

bool HasShape(std::uint64_t word, const LineShape& shape) {
  return (word & shape.fixed_mask) == shape.fixed_bytes && (DigitBytes(word) & shape.digits) == shape.digits;
}

// The whole number the digits spell and the count of decimals are ParseDrawnField's own, so the
// reading is too.
Reading ValueOf(std::uint64_t word, const LineShape& shape) {
  std::uint64_t spelled = (word & shape.before_point) | ((word >> 8) & ~shape.before_point);
  spelled = (spelled & ~shape.lead) | shape.lead_zeros;
  spelled = (spelled << shape.align) | shape.low_zeros;
  const std::uint32_t whole = EightDigits(spelled);
  // The whole number made a double by its bits (2^52 plus it, less 2^52: exact below 2^52)
  // rather than by the conversion instruction, which also waits for the register's last value.
  const double exact_whole = std::bit_cast<double>(std::bit_cast<std::uint64_t>(0x1p52) | whole) - 0x1p52;
  const double magnitude = exact_whole / shape.divisor;
  return shape.negative && whole != 0 ? -magnitude : magnitude;
}

}  // namespace

ParsedReading ParseDrawnField(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (n >= kPowersOfTen.size()) return ParseReadingField(text);
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + (c - '0');
      ++digits;
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return ParseReadingField(text);
    }
  }
  if (digits == 0) return ParseReadingField(text);
  const double value = static_cast<double>(whole) / kPowersOfTen[static_cast<std::size_t>(decimals)];
  // The sign is chosen from the whole number, not the quotient (zero exactly when it is), so
  // that nothing waits for the division: the next line is parsed while it completes.
  return {negative && whole != 0 ? -value : value, 0};
}

ShortLines ConvertShortLines(std::span<const std::byte> bytes, std::span<Reading> values, std::span<bool> bad) {
  ShortLines taken;
  const std::byte* const data = bytes.data();
  const std::size_t size = bytes.size();
  const std::size_t most = std::min(values.size(), bad.size());
  // The shape of the last line found the long way, checked first for the next. The check is a
  // branch the processor learns, so it goes on to the next line at once rather than waiting
  // for where this one ends.
  LineShape shape;
  std::size_t at = 0;
  std::size_t k = 0;
  // Nine bytes from the line's start: its eight, and the one after a CR in the eighth.
  for (; k < most && size - at >= 9; ++k) {
    const std::uint64_t word = EightBytes(data + at);
    if (HasShape(word, shape)) {
      values[k] = ValueOf(word, shape);
      bad[k] = false;
      at += shape.advance;
      continue;
    }
    const std::uint64_t ends = BytesEqual(word, '\r') | BytesEqual(word, '\n') | BytesEqual(word, 0x1A);
    if (ends == 0) break;
    const int length = std::countr_zero(ends) >> 3;
    const auto end = std::to_integer<unsigned char>(data[at + static_cast<std::size_t>(length)]);
    if (end == 0x1A) break;
    const bool pair = end == '\r' && data[at + static_cast<std::size_t>(length) + 1] == std::byte{'\n'};
    const std::size_t advance = static_cast<std::size_t>(length) + (pair ? 2 : 1);
    if (length > 0 && FieldShapeOf(word, length, shape)) {
      values[k] = ValueOf(word, shape);
      bad[k] = false;
      // The line end joins the shape where it lies in the eight bytes; a CR alone does not:
      // that the byte after it is no LF is no byte's value.
      shape.advance = advance;
      if (end == '\n' || (pair && length <= 6)) {
        const std::uint64_t end_mask = LowBytes(static_cast<int>(advance)) & ~LowBytes(length);
        shape.fixed_mask |= end_mask;
        shape.fixed_bytes |= word & end_mask;
      } else {
        shape = LineShape{};
      }
    } else {
      shape = LineShape{};
      const ParsedReading parsed =
          ParseDrawnField(std::string_view(reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(length)));
      values[k] = parsed.value;
      bad[k] = parsed.error_position != 0;
      taken.bad_lines += bad[k] ? 1 : 0;
    }
    at += advance;
  }
  taken.lines = k;
  taken.bytes = at;
  return taken;
}

}  // namespace plotlog
