// Loading a reading file into the table, and the range of what was loaded.
#pragma once

#include "plotlog/reading_table.h"

namespace plotlog {

// Reads the open reading file to its end. A line that is not a number is stored as 0 and
// reported with "Error in data" and its line number. Lines past the table's room are counted,
// not stored.
void LoadReadings(ReadingTable& table);
void FindReadingRange(ReadingTable& table);

}  // namespace plotlog
