// The file the dialogue named, loaded for the graph in two passes: every line counted first (in
// 64 bits; standard input, a pipe or a device kept in a temporary file meanwhile, since they
// give their bytes once), then the lines drawn read again, into the table, and for more than
// 600 of them into the column envelope as well.
#pragma once

#include "common/typed_name.h"
#include "plotlog/column_envelope.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

// True when more than 600 lines are drawn (the envelope holds them). A file that cannot be
// counted or read, an empty one, one too long for --classic, a --range past its end, or a file
// whose length changed between the passes (unless it is followed, and so being written) ends
// the program with one line, and is never drawn in part.
bool LoadDrawnFile(common::ConsoleDialogue& console, const TypedName& name, const PlotOptions& options,
                   ReadingTable& table, ColumnEnvelope& envelope);

}  // namespace plotlog
