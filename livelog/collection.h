// The collection loop: one console line and one file line per reading (and a CSV row when there
// is a CSV log), until the count is reached or a key is pressed. Ends the program.
#pragma once

#include <cstdint>

namespace common {
class ConsoleDialogue;
class ReadingFileWriter;
}  // namespace common
namespace csv_log {
class CsvLogFile;
}
namespace serial {
class ComReceiver;
}

namespace livelog {

struct CollectionSettings {
  std::int32_t requested_count = 0;  // 0 or less: until a key, the break key or a signal
  bool use_fahrenheit = false;
  // A device that goes away is waited for, and the numbering goes on when it is back; without
  // this the program ends there (exit 1).
  bool reconnect = false;
};

// `csv` may be closed: then there is no CSV log.
[[noreturn]] void CollectReadings(common::ConsoleDialogue& console, serial::ComReceiver& receiver,
                                  common::ReadingFileWriter& reading_file, csv_log::CsvLogFile& csv,
                                  const CollectionSettings& settings);

}  // namespace livelog
