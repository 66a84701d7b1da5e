// The collection loop: one console line and one file line per reading, until the count is
// reached or a key is pressed. Ends the program.
#pragma once

#include <cstdint>

namespace common {
class ConsoleDialogue;
class ReadingFileWriter;
}  // namespace common
namespace serial {
class ComReceiver;
}

namespace livelog {

[[noreturn]] void CollectReadings(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                                  common::ReadingFileWriter& reading_file, std::int32_t requested_count,
                                  bool use_fahrenheit);

}  // namespace livelog
