// Once the whole block is in, dumplog decodes every record and writes it to the reading file.
// For the largest block, 16383 records, that must be done in under 5 ms: the record's decoding,
// its reading text (also what the console shows) and the reading file's writer, 128 bytes at a
// time into a file in /tmp, closed at the end. The console lines themselves are not part of it:
// how long they take depends on the terminal (dumplog_transfer_bench times the whole program).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/dumplog/largest_block.h"
#include "tests/support/scratch_folder.h"
#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace {

void BM_DecodeAndWrite16383(benchmark::State& state) {
  auto buffer = std::make_unique<dumplog::DumpBuffer>();
  bench::FillLargestBlock(*buffer);
  const testing_support::ScratchFolder folder;
  const std::string path = folder.File("block.txt");
  common::ConsoleDialogue console;
  common::ReadingFileWriter reading_file(console);
  for (auto _ : state) {
    if (reading_file.CreateReadingFile(path) != 0) {
      state.SkipWithError("cannot create the reading file");
      break;
    }
    for (std::size_t offset = 0; offset < bench::kLargestRecordCount * 4u; offset += 4) {
      const std::optional<Reading> celsius = dumplog::DecodeRecord(dumplog::RecordAt(*buffer, offset));
      if (!celsius) continue;
      const ReadingText shown = FormatReading(*celsius);
      benchmark::DoNotOptimize(shown.text.data());
      reading_file.WriteReadingLine(*celsius);
    }
    reading_file.CloseReadingFile();
    if (console.errors.Code() != 0) {
      state.SkipWithError("writing the reading file failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * bench::kLargestRecordCount);
}
BENCHMARK(BM_DecodeAndWrite16383)->Unit(benchmark::kMillisecond);

}  // namespace
