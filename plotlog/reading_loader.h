// Loading a reading file in two passes: the first counts every line (in 64 bits, quickly, and
// keeps what cannot be read again in the spool); the second takes the lines drawn: the first 640
// of them into the table, and when more than 600 are drawn all of them into the column envelope.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotlog/column_envelope.h"
#include "plotlog/reading_range_option.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
class ConsoleOutput;
}  // namespace common

namespace plotlog {

class ReadingLines;
class ReadingSpool;

// The first pass, over the open lines: their count. A line that never ends, or a failed read,
// ends the program (one line, or the runtime error of the read).
std::int64_t CountReadingLines(common::ConsoleDialogue& console, ReadingLines& lines, ReadingSpool* spool);

// What the second pass came to; empty `problem` when the lines are all there.
struct DrawnLines {
  std::string problem;
  std::uint16_t error = 0;  // the DOS code of a failed read
  bool changed = false;     // the line count is not the one counted: `problem` says how
};

// The second pass, over the reopened lines: the selected ones into the table from entry 1 (the
// table's count and first line set here), and with `envelope` into the envelope as well (started
// here with the selection's count). A line that is not a number is marked bad, stored as 0,
// counted, and with `report` written as "Error in data" and its line number in the file. A file
// whose line count is not `line_count` any more has changed since it was counted; with
// `growth_allowed` lines past the count are left for later (a file being written).
DrawnLines ReadDrawnLines(ReadingLines& lines, const LineSelection& selection, std::int64_t line_count,
                          bool growth_allowed, ReadingTable& table, ColumnEnvelope* envelope,
                          common::ConsoleOutput* report);

// The whole load again, quietly, for a followed file (plotlog --follow): both passes over the
// named file, the last line only once it is whole, into `table` and, when more than 600 lines
// are drawn, `envelope` (`long_graph` says which). Empty when the graph can be drawn; otherwise
// why not, and the table and envelope are to be thrown away.
std::string ReloadReadings(ReadingLines& lines, std::string_view name, const ReadingRange* range, GraphStyle style,
                           ReadingTable& table, ColumnEnvelope& envelope, bool& long_graph);

// The lowest and highest reading. The true value axis leaves lines that are not readings out
// (both stay 0 when there is no reading at all); the classic style takes their 0 in.
void FindReadingRange(ReadingTable& table, GraphStyle style);

}  // namespace plotlog
