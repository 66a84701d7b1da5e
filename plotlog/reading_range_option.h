// `--range FROM:TO`: the readings to draw, by their line numbers in the file (from 1, both ends
// included), and the lines of a file of a given length that the range selects.
#pragma once

#include <cstdint>
#include <string_view>

namespace plotlog {

struct ReadingRange {
  std::int64_t first = 1;
  std::int64_t last = 1;
};

struct ReadingRangeParse {
  ReadingRange range;
  // Empty when the text is a range; otherwise why not, for the usage message.
  std::string_view error;
};

// Two whole numbers from 1 to 2^63 - 1, written in digits only, joined by one colon, FROM not
// above TO.
ReadingRangeParse ParseReadingRange(std::string_view text);

// The lines a graph draws: `count` lines from line `first_line`. Line L of the file is reading
// L - first_line of the graph, and `count` is the length the envelope is started with.
struct LineSelection {
  std::int64_t first_line = 1;
  std::int64_t count = 0;
  bool Holds(std::int64_t line) const { return line >= first_line && line - first_line < count; }
  std::int64_t IndexOf(std::int64_t line) const { return line - first_line; }
};

struct LineSelectionResult {
  LineSelection selection;
  // Empty when there is something to draw.
  std::string_view error;
  // TO lay past the last line, so the selection stops there.
  bool cut_at_end = false;
};

// The lines of a file of `line_count` lines that a range (or, when `range` is null, the whole
// file) selects. A range that starts past the last line selects nothing and says so.
LineSelectionResult SelectLines(const ReadingRange* range, std::int64_t line_count);

}  // namespace plotlog
