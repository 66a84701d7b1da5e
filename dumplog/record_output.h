// One console line and one file line for every record of the block (and a CSV row when there is
// a CSV log). Ends the program.
#pragma once

#include <cstdint>
#include <optional>

#include "dumplog/dump_record.h"

namespace common {
class ConsoleDialogue;
class ReadingFileWriter;
}  // namespace common
namespace csv_log {
class CsvLogFile;
}

namespace dumplog {

// When the records were taken, for the CSV log: the last at `last_record` (Unix milliseconds),
// one `interval` apart.
struct RecordTimes {
  std::int64_t last_record = 0;
  std::int64_t interval = 0;
};

// `csv` may be closed: then there is no CSV log; `times` none: the CSV log has no time column.
[[noreturn]] void WriteRecords(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file,
                               csv_log::CsvLogFile& csv, std::optional<RecordTimes> times, const DumpBuffer& buffer,
                               std::uint16_t count, bool use_fahrenheit);

}  // namespace dumplog
