// Loading a reading file: a first pass that counts every line (in 64 bits) and keeps the first
// readings drawn in the table, and for a file too long to draw one reading per pixel column a
// second pass that gathers the drawn lines into the column envelope.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotlog/column_envelope.h"
#include "plotlog/reading_range_option.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
class ReadingFileReader;
}  // namespace common

namespace plotlog {

class ReadingSpool;

// Reads the open reading file to its end and gives the number of its lines. The lines from
// `range`'s FROM to its TO (every line when null) are the ones drawn: the first 640 of them go
// into the table from entry 1, and those that are not numbers are marked bad, stored as 0,
// counted, and reported with "Error in data" and their line number in the file. The table's
// count is left for the caller, who knows the selection once the file is counted. Each line is
// also kept in `spool` when one is given.
std::int64_t LoadReadings(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file, ReadingTable& table,
                          const ReadingRange* range, ReadingSpool* spool);

// The second pass, over the reopened file: the selected lines into the envelope (started here
// with the selection's count). A file whose count is not `line_count` any more has changed
// since it was counted: refused with one line, as a file that cannot be read is, never drawn
// in part. `shown` names the file in that line.
void GatherColumns(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file,
                   const LineSelection& selection, std::int64_t line_count, ColumnEnvelope& envelope,
                   std::string_view shown);

class ReadingLines;

// The whole load again, quietly, for a followed file (plotlog --follow): both passes over the
// named file, the last line only once it is whole, into `table` and, when more than 600 lines
// are drawn, `envelope` (`long_graph` says which). Lines added during the second pass are left
// for the next load. Empty when the graph can be drawn; otherwise why not, and the table and
// envelope are to be thrown away.
std::string ReloadReadings(ReadingLines& lines, std::string_view name, const ReadingRange* range, GraphStyle style,
                           ReadingTable& table, ColumnEnvelope& envelope, bool& long_graph);

// The lowest and highest reading. The true value axis leaves lines that are not readings out
// (both stay 0 when there is no reading at all); the classic style takes their 0 in.
void FindReadingRange(ReadingTable& table, GraphStyle style);

}  // namespace plotlog
