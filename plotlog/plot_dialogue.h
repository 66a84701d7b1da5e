// plotlog's questions, in the order they are asked.
#pragma once

#include "common/typed_name.h"
#include "plotlog/long_graph.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
class ReadingFileReader;
}  // namespace common

namespace plotlog {

void WriteBanner(common::ConsoleDialogue& console);
// Asks for the name (unless `given`, "-" for standard input) and opens the file; a file that
// cannot be opened ends the program.
TypedName AskForReadingFile(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file,
                            const char* given = nullptr);
// Asks both questions, unless the time was given as an option.
GraphQuestions AskForInterval(common::ConsoleDialogue& console, std::optional<IntervalOption> given = std::nullopt);
// A picture asked to be saved over the reading file itself (by the same name, another path or a
// link) would destroy the readings: refused as a usage error (exit 2, one line) as soon as the
// name is known.
void RefusePictureOverReadings(common::ConsoleDialogue& console, const PlotOptions& options, const TypedName& name);
// No readings (an empty file, or with the true value axis no line that is a number), more than
// 600 readings for --classic, or values whose arithmetic has no answer: one line that says so, and the
// program ends before the screen leaves text.
void RefuseUnplottable(common::ConsoleDialogue& console, const ReadingTable& table, const TypedName& name,
                       GraphStyle style);
// The graph of more than 600 readings, once its columns are gathered: refused as the short one is
// when it has no reading or its range has no value axis whose labels fit.
void RefuseUndrawableLongGraph(common::ConsoleDialogue& console, const LongGraphInput& input, const TypedName& name);

}  // namespace plotlog
