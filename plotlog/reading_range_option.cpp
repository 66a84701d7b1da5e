/*
 * Turns `--range` text into two line numbers and clips such a range to a file's length.
 * ParseReadingRange splits the text at its first colon, checks each side with ParseLineNumber and,
 * on a fault, stops at once with Describe's message for that side. SelectLines then turns a range
 * (or none) and a counted line count into the first line and count that are drawn.
 */
#include "plotlog/reading_range_option.h"

#include <charconv>
#include <system_error>

namespace plotlog {
namespace {

enum class LineNumberFault { kNone, kNotDigits, kZero, kTooLarge };

// Digits only: a sign, a blank or a point is refused rather than read past.
LineNumberFault ParseLineNumber(std::string_view text, std::int64_t& number) {
  if (text.empty()) return LineNumberFault::kNotDigits;
  for (char c : text) {
    if (c < '0' || c > '9') return LineNumberFault::kNotDigits;
  }
  // Every character is already a digit, so the only failure left is overflow:
  // "9223372036854775808" gives kTooLarge, while "007" reads as 7.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec == std::errc::result_out_of_range) return LineNumberFault::kTooLarge;
  if (result.ec != std::errc()) return LineNumberFault::kNotDigits;
  return number == 0 ? LineNumberFault::kZero : LineNumberFault::kNone;
}

std::string_view Describe(LineNumberFault fault, bool first) {
  switch (fault) {
    case LineNumberFault::kNone: return {};
    case LineNumberFault::kNotDigits:
      return first ? "--range FROM is not a whole number" : "--range TO is not a whole number";
    case LineNumberFault::kZero:
      return first ? "--range FROM is 0; lines count from 1" : "--range TO is 0; lines count from 1";
    case LineNumberFault::kTooLarge:
      return first ? "--range FROM is beyond 9223372036854775807" : "--range TO is beyond 9223372036854775807";
  }
  return {};
}

}  // namespace

ReadingRangeParse ParseReadingRange(std::string_view text) {
  ReadingRangeParse parse;
  // Only the first colon splits: in "1:2:3" the TO side "2:3" holds a colon and fails as not
  // digits.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    parse.error = "--range wants FROM:TO, two line numbers joined by a colon";
    return parse;
  }
  const LineNumberFault first = ParseLineNumber(text.substr(0, colon), parse.range.first);
  if (first != LineNumberFault::kNone) {
    parse.error = Describe(first, true);
    return parse;
  }
  const LineNumberFault last = ParseLineNumber(text.substr(colon + 1), parse.range.last);
  if (last != LineNumberFault::kNone) {
    parse.error = Describe(last, false);
    return parse;
  }
  // Equal ends pass, so "5:5" selects one line.
  if (parse.range.first > parse.range.last) parse.error = "--range FROM is above TO";
  return parse;
}

LineSelectionResult SelectLines(const ReadingRange* range, std::int64_t line_count) {
  LineSelectionResult result;
  if (line_count < 1) {
    result.error = "the file has no lines";
    return result;
  }
  if (range == nullptr) {
    result.selection = {1, line_count};
    return result;
  }
  // FROM is at least 1 and at most the line count here, so the selection below never has a count
  // below 1.
  if (range->first > line_count) {
    result.error = "--range starts after the file's last line";
    return result;
  }
  // Range 3:10 on a 6-line file: last is 6, the selection is {3, 4}, and cut_at_end is set.
  result.cut_at_end = range->last > line_count;
  const std::int64_t last = result.cut_at_end ? line_count : range->last;
  result.selection = {range->first, last - range->first + 1};
  return result;
}

}  // namespace plotlog
