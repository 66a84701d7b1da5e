// The display stage: the graph drawn, saved if asked, shown until a key is pressed, then text.
#pragma once

#include "common/typed_name.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/graph_picture.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

// Draws the table onto `picture` and ends the program once the graph has closed.
[[noreturn]] void ShowGraph(common::ConsoleDialogue& console, const ReadingTable& table, const GraphQuestions& questions, const TypedName& name,
                            const PlotOptions& options, GraphDisplay& display, GraphPicture& picture);

}  // namespace plotlog
