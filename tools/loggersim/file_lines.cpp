/*
 * Splits reading-file text into trimmed lines with ForEachLine, which stops at the first Ctrl-Z.
 * The lines are kept either as values, with empty lines dropped, or as a replay in which every
 * non-reading is replaced where it stands.
 */
#include "tools/loggersim/file_lines.h"

#include "common/reading_text.h"

namespace loggersim {

namespace {

constexpr char kEndOfText = '\x1A';

// Calls `take` with each line's text, trimmed, in order.
template <typename Take>
void ForEachLine(std::string_view contents, Take take) {
  contents = contents.substr(0, contents.find(kEndOfText));
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = contents.size();
    take(Trimmed(contents.substr(start, end - start)));
    // A line end at the very end of the text leaves no empty line after it. "1\r\r2" gives "1",
    // "", "2", while "1\r\n2" gives "1", "2".
    start = end + 1;
    if (end + 1 < contents.size() && contents[end] == '\r' && contents[end + 1] == '\n') ++start;
  }
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // A line of only blanks becomes an empty view, which both readers treat as an empty line.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> ValuesOfReadingFile(std::string_view contents) {
  std::vector<std::string> values;
  ForEachLine(contents, [&](std::string_view line) {
    if (!line.empty()) values.emplace_back(line);
  });
  return values;
}

std::vector<std::string> ReplayOfReadingFile(std::string_view contents, std::string_view bad_text) {
  std::vector<std::string> lines;
  ForEachLine(contents, [&](std::string_view line) {
    const bool reading = !line.empty() && ParseReadingField(line).error_position == 0;
    lines.emplace_back(reading ? line : bad_text);
  });
  return lines;
}

}  // namespace loggersim
