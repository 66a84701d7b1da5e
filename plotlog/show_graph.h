// The display stage: the graph drawn, saved if asked, shown until a key is pressed, then text.
#pragma once

#include "common/typed_name.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/graph_picture.h"
#include "plotlog/long_graph.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_table.h"

namespace common {
class ConsoleDialogue;
}

namespace plotlog {

// Draws the table onto `picture`, or the long graph when `long_graph` is given (a file of more
// than 600 readings; the table then only names its first lines that are not readings), and ends
// the program once the graph has closed. With `changing` the picture is drawn again as it
// changes (plotlog --follow).
[[noreturn]] void ShowGraph(common::ConsoleDialogue& console, const ReadingTable& table, const GraphQuestions& questions, const TypedName& name,
                            const PlotOptions& options, GraphDisplay& display, GraphPicture& picture,
                            const LongGraphInput* long_graph, ChangingPicture* changing = nullptr);

// Saves the picture where --png asks (nothing without it); a picture that cannot be saved ends
// the program with one line that says why.
void SaveGraphPicture(common::ConsoleDialogue& console, const PlotOptions& options, const GraphPicture& picture);

}  // namespace plotlog
