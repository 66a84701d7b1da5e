// The test for the key that ends the graph, with a filter (key_filter.h) that takes away what
// the terminal sent by itself.
#pragma once

#include "plotlog/views/key_filter.h"

namespace common {
class KeyWaits;
}

namespace plotlog {

// True when the graph should end now: the break key, or a key that the filter (when there is
// one) lets through. Never blocks.
bool GraphKeyWaiting(const common::KeyWaits& keys, KeyFilter* filter);

}  // namespace plotlog
