// dumplog's questions, in the order they are asked.
#pragma once

namespace common {
class ConsoleDialogue;
}
namespace serial {
class ComReceiver;
}

namespace dumplog {

void WriteBanner(common::ConsoleDialogue& console, const serial::ComReceiver& receiver);
void WriteButtonRequest(common::ConsoleDialogue& console);

}  // namespace dumplog
