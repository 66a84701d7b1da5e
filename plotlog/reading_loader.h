// Loading a reading file into the table, and the range of what was loaded.
#pragma once

#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
class ReadingFileReader;
}  // namespace common

namespace plotlog {

// Reads the open reading file to its end. A line that is not a number is marked bad, stored as
// 0, and reported with "Error in data" and its line number. Lines past the table's room are
// counted, not stored.
void LoadReadings(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file, ReadingTable& table);
// The lowest and highest reading. The true value axis leaves lines that are not readings out
// (both stay 0 when there is no reading at all); the classic style takes their 0 in.
void FindReadingRange(ReadingTable& table, GraphStyle style);

}  // namespace plotlog
