/*
 * Builds the largest dump block from loggersim's curve and derives the reading file text dumplog
 * should write for it, so benchmarks can fill a buffer or compare output byte for byte.
 */
#include "bench/dumplog/largest_block.h"

#include "tools/loggersim/dump_block.h"
#include "tools/loggersim/live_stream.h"

namespace bench {

void FillLargestBlock(dumplog::DumpBuffer& buffer) {
  const loggersim::Curve curve;
  for (std::size_t number = 0; number < kLargestRecordCount; ++number) {
    const auto record = loggersim::EncodeRecord(loggersim::CurveValue(curve, static_cast<std::int64_t>(number)), 16);
    // When EncodeRecord gives no record, that record's four bytes stay zero.
    for (std::size_t k = 0; k < 4; ++k) buffer[number * 4 + k] = record ? (*record)[k] : 0;
  }
}

std::string ReadingFileOfLargestBlock() {
  // Static keeps the 65532 filled bytes off the stack.
  static dumplog::DumpBuffer buffer{};
  FillLargestBlock(buffer);
  std::string file;
  for (std::size_t offset = 0; offset < kLargestRecordCount * 4u; offset += 4) {
    const std::optional<Reading> celsius = dumplog::DecodeRecord(dumplog::RecordAt(buffer, offset));
    // A record that doesn't decode adds no line to the file.
    if (!celsius) continue;
    file += FormatReading(*celsius).view();
    file += "\r\n";
  }
  return file;
}

}  // namespace bench
