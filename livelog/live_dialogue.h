// livelog's questions, in the order they are asked.
#pragma once

#include <cstdint>
#include <optional>

namespace common {
class ConsoleDialogue;
}
namespace serial {
class ComReceiver;
}

namespace livelog {

void WriteBanner(common::ConsoleDialogue& console, const serial::ComReceiver& receiver);
// The number of readings wanted; 0 or less means "until a key is pressed".
// A count given as an option is not asked.
std::int32_t AskForCount(common::ConsoleDialogue& console, std::optional<std::int32_t> given = std::nullopt);
void WriteStartLines(common::ConsoleDialogue& console);

}  // namespace livelog
