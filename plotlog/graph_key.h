// The wait for the key that ends the graph, with a filter (key_filter.h) that takes away what
// the terminal sent by itself.
#pragma once

#include "common/console_dialogue.h"
#include "plotlog/key_filter.h"

namespace plotlog {

// True when the graph should end now: the break key, or a key that the filter (when there is
// one) lets through. Never blocks.
bool GraphKeyWaiting(KeyFilter* filter);

// Blocks until GraphKeyWaiting() would be true, acting on signals and redrawing as
// ConsoleDialogue::WaitForKey does.
void WaitForGraphKey(KeyFilter* filter, ConsoleDialogue::RedrawProcedure redraw, void* context);

}  // namespace plotlog
