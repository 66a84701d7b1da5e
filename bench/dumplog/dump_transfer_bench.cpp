// The largest block sent as fast as the pseudo-terminal takes it (loggersim --dump
// --curve-records 16383 --fast --press now) must arrive whole: the reading file dumplog writes
// has to be, byte for byte, the file the block's 16383 records make. The time runs from the
// last answer of the dialogue (the port is opened right after it) to the first record's console
// line, which dumplog shows only once the whole block is in; the rest of the run (16383 console
// lines and the file) is given beside it.
//
// Target: every record in the file, none lost or changed.
#include <chrono>
#include <string>

#include "bench/dumplog/largest_block.h"
#include "bench/support/bench_row.h"
#include "bench/support/logger_process.h"
#include "bench/support/program_in_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLineBytesPerSecond = 480.0;  // 4800 baud, 10 bits a byte

double Milliseconds(Clock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

std::size_t Lines(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

}  // namespace

int main() {
  const std::string expected = bench::ReadingFileOfLargestBlock();
  testing_support::ScratchFolder folder;
  bench::LoggerProcess logger(LOGGERSIM_PATH, {"--dump", "--curve-records", std::to_string(bench::kLargestRecordCount),
                                               "--fast", "--press", "now"});
  testing_support::PtySession dumplog(bench::ProgramInPty(DUMPLOG_PATH, folder.path(), {"--port", logger.device()}));
  if (!dumplog.WaitFor("Input Filename: ")) return 1;
  dumplog.Send("block.txt\r");
  if (!dumplog.WaitFor("(y/n)")) return 1;
  const Clock::time_point start = Clock::now();
  dumplog.Send("n\r");
  const bool arrived = dumplog.WaitFor("    0 -", std::chrono::seconds(60));
  const Clock::time_point block_in = Clock::now();
  const testing_support::ExitStatus status = dumplog.WaitForExit(std::chrono::seconds(60));
  const Clock::time_point done = Clock::now();

  const std::string file = folder.Read("block.txt");
  const bool whole = arrived && status.exited && status.code == 0 && file == expected;
  const double transfer = Milliseconds(block_in - start);
  const double block_bytes = 2.0 + 4.0 * bench::kLargestRecordCount;
  const std::string measured =
      whole ? bench::Text("%u of %u records; block in %.1f ms (%.0f KB/s, %.0fx 4800 baud), output %.0f ms",
                          static_cast<unsigned>(Lines(file)), static_cast<unsigned>(bench::kLargestRecordCount), transfer,
                          block_bytes / transfer, block_bytes / transfer * 1000.0 / kLineBytesPerSecond,
                          Milliseconds(done - block_in))
            : bench::Text("%zu of %u lines, %s (exit %d)", Lines(file), static_cast<unsigned>(bench::kLargestRecordCount),
                          file == expected ? "as sent" : "not as sent", status.code);
  bench::PrintRow("dumplog largest block sent flat out", "all 16383 records", measured, "-", bench::VerdictOf(whole));
  return whole ? 0 : 1;
}
