#include "plotlog/graph_key.h"

#include "common/platform/signals.h"

namespace plotlog {

bool GraphKeyWaiting(KeyFilter* filter) {
  if (!ConsoleDialogue::KeyWaiting()) return false;
  // The break key is acted on where the program ends; nothing is read for it.
  if (platform::BreakPending() || filter == nullptr) return true;
  return filter->RealKeyWaiting();
}

void WaitForGraphKey(KeyFilter* filter, ConsoleDialogue::RedrawProcedure redraw, void* context) {
  for (;;) {
    ConsoleDialogue::WaitForKey(redraw, context);
    if (GraphKeyWaiting(filter)) return;
    // The filter's reads may have taken the wake-up of a signal that came meanwhile; its notice
    // is still there.
    if (ConsoleDialogue::ActOnSignals() && redraw != nullptr) redraw(context);
  }
}

}  // namespace plotlog
