/*
 * Builds the one-line note that names a reading table's lines that are not readings. It works from
 * the table's per-line bad flags, its bad count and the file line of its first reading, and it
 * names at most eight lines.
 */
#include "plotlog/bad_line_note.h"

namespace plotlog {

namespace {

constexpr int kLinesNamed = 8;

}  // namespace

std::string BadLineNote(const ReadingTable& table, GraphStyle style) {
  if (table.bad_count <= 0) return {};
  // Flags exist only for stored readings, so the scan stops at the capacity even when more lines
  // were counted.
  const std::int64_t stored = table.count < ReadingTable::kCapacity ? table.count : ReadingTable::kCapacity;
  const std::int64_t count = table.bad_count;
  const std::int64_t named = count <= kLinesNamed ? count : kLinesNamed;
  std::string numbers;
  std::int64_t listed = 0;
  // Named by their line in the file, wherever the drawn readings start in it.
  for (std::int64_t line = 1; line <= stored && listed < named; ++line) {
    if (!table.bad[static_cast<std::size_t>(line)]) continue;
    if (listed > 0) numbers += listed + 1 == count ? " and " : ", ";
    numbers += std::to_string(table.first_line + line - 1);
    ++listed;
  }
  const char* fate = style == GraphStyle::kClassic ? "drawn as 0" : "not drawn";
  std::string note = "Error in data: ";
  if (count == 1) {
    note += "line " + numbers + " is not a reading; it is " + fate + ".";
  } else if (count == listed) {
    note += "lines " + numbers + " are not readings; they are " + std::string(fate) + ".";
  } else {
    note += std::to_string(count) + " lines are not readings (" + numbers + " and " +
            std::to_string(count - listed) + " more); they are " + fate + ".";
  }
  return note;
}

}  // namespace plotlog
