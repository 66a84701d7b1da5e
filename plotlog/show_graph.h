// The display stage: the graph drawn, saved if asked, shown until a key is pressed, then text.
#pragma once

#include "common/typed_name.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_table.h"

namespace plotlog {

// Resolves auto, or checks that a display asked for by name can be had here; ends the program
// with one line when it cannot.
DisplayChoice ChooseGraphDisplay(const PlotOptions& options);

[[noreturn]] void ShowGraph(const ReadingTable& table, const GraphQuestions& questions, const TypedName& name,
                            const PlotOptions& options, const DisplayChoice& display);

}  // namespace plotlog
