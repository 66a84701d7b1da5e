// Taking the whole block from the receiver before anything is decoded or shown.
#pragma once

#include <cstdint>

#include "dumplog/dump_record.h"

namespace common {
class ConsoleDialogue;
}
namespace serial {
class ComReceiver;
}

namespace dumplog {

// Waits for the count (low byte first) and then for every byte it announces. A key pressed
// meanwhile abandons the dump; the break key ends the program at once.
std::uint16_t ReceiveDump(common::ConsoleDialogue& console, serial::ComReceiver& receiver, DumpBuffer& buffer);

}  // namespace dumplog
