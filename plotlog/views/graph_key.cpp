#include "plotlog/views/graph_key.h"

#include "common/key_waits.h"
#include "common/platform/signals.h"

namespace plotlog {

bool GraphKeyWaiting(const common::KeyWaits& keys, KeyFilter* filter) {
  if (!keys.KeyWaiting()) return false;
  // The break key is acted on where the program ends; nothing is read for it.
  if (platform::BreakPending() || filter == nullptr) return true;
  return filter->RealKeyWaiting();
}

}  // namespace plotlog
