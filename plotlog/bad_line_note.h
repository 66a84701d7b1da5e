// The lines of a reading file that are not readings, named again in one line once the graph has
// closed: their "Error in data" messages came before the graph, and a display that takes the
// whole terminal may have covered them.
#pragma once

#include <string>

#include "plotlog/reading_table.h"

namespace plotlog {

// Empty when every line is a reading. Names the first few lines and counts the rest, so that the
// note stays one line however many there are.
std::string BadLineNote(const ReadingTable& table, GraphStyle style);

}  // namespace plotlog
