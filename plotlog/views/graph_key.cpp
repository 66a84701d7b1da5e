#include "plotlog/views/graph_key.h"

#include "common/console_dialogue.h"
#include "common/platform/signals.h"

namespace plotlog {

bool GraphKeyWaiting(KeyFilter* filter) {
  if (!common::ConsoleDialogue::OfThisProgram().keys.KeyWaiting()) return false;
  // The break key is acted on where the program ends; nothing is read for it.
  if (platform::BreakPending() || filter == nullptr) return true;
  return filter->RealKeyWaiting();
}

}  // namespace plotlog
