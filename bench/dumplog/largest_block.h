// The largest dump block there is, 16383 records, with the temperatures loggersim's curve gives
// (what `loggersim --dump --curve-records 16383` sends), and the reading file dumplog makes of
// it in degrees C.
#pragma once

#include <cstdint>
#include <string>

#include "dumplog/dump_record.h"

namespace bench {

inline constexpr std::uint16_t kLargestRecordCount = 65535 / 4;

// Fills the first 4 * kLargestRecordCount bytes.
void FillLargestBlock(dumplog::DumpBuffer& buffer);
std::string ReadingFileOfLargestBlock();

}  // namespace bench
