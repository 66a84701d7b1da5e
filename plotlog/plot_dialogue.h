// plotlog's questions, in the order they are asked.
#pragma once

#include "common/typed_name.h"
#include "plotlog/reading_table.h"

namespace plotlog {

void WriteBanner();
// Asks for the name and opens the file; a file that cannot be opened ends the program.
TypedName AskForReadingFile();
GraphQuestions AskForInterval();
// No readings, more than the graph can draw, or values whose arithmetic has no answer: one line
// that says so, and the program ends before the screen leaves text.
void RefuseUnplottable(const ReadingTable& table, const TypedName& name);

}  // namespace plotlog
