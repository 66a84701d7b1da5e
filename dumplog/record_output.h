// One console line and one file line for every record of the block. Ends the program.
#pragma once

#include <cstdint>

#include "dumplog/dump_record.h"

namespace common {
class ConsoleDialogue;
class ReadingFileWriter;
}  // namespace common

namespace dumplog {

[[noreturn]] void WriteRecords(common::ConsoleDialogue& console, common::ReadingFileWriter& reading_file,
                               const DumpBuffer& buffer, std::uint16_t count, bool use_fahrenheit);

}  // namespace dumplog
