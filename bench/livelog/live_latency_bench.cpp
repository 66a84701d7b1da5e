// How soon a reading reaches its reading file after its line feed arrives. The benchmark is the
// logger here: it writes a reading's text on a line of its own, notes the time, writes the line
// feed, and waits for the file line. The reading file is a pseudo-terminal (the name typed is
// its device): a character device, to which livelog hands each line over at once rather than
// 128 bytes at a time. So the time measured holds, besides livelog's own work, two passes
// through the kernel's terminal layer and two wake-ups (livelog's and the benchmark's): an
// upper bound of the time from "line feed in" to "file line handed over".
//
// Each reading is awaited on the console too before the next is sent, as when a logger sends a
// line every few milliseconds; the console's lines are read between readings, not timed.
//
// Target: median under 1 ms.
//
// Usage: live_latency_bench [READINGS]   (default 400)
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/livelog/livelog_session.h"
#include "bench/support/bench_row.h"
#include "bench/support/program_in_pty.h"
#include "bench/support/raw_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr double kTargetMedianMilliseconds = 1.0;
using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
  const int readings = argc > 1 ? std::atoi(argv[1]) : 400;
  testing_support::ScratchFolder folder;
  bench::RawPty logger_line;
  bench::RawPty file_device;
  testing_support::PtySession livelog(
      bench::ProgramInPty(LIVELOG_PATH, folder.path(), {"--port", logger_line.device_path()}));
  if (!bench::AnswerLivelogDialogue(livelog, file_device.device_path(), "0")) return 1;

  std::vector<double> samples;
  std::size_t console_from = 0;
  bool lost = false;
  // Reading 1 is not timed: it also finds the port opened and the clock's zone read.
  for (int number = 1; number <= readings + 1 && !lost; ++number) {
    logger_line.Write(number % 2 == 0 ? "21.5\r" : "-3.0\r");
    const Clock::time_point sent = Clock::now();
    logger_line.Write("\n");
    const std::string line = file_device.ReadUntil('\n', std::chrono::seconds(5));
    const Clock::time_point arrived = Clock::now();
    lost = line.find('\n') == std::string::npos || !bench::WaitForReadingLine(livelog, number, console_from);
    if (number > 1) samples.push_back(std::chrono::duration<double, std::milli>(arrived - sent).count());
  }
  livelog.Send("q");
  const testing_support::ExitStatus status = livelog.WaitForExit();
  const bool ended = !lost && status.exited && status.code == 0;

  const double median = bench::Percentile(samples, 0.5);
  const bool met = ended && median < kTargetMedianMilliseconds;
  const std::string measured =
      ended ? bench::Text("median %.3f ms (p99 %.3f ms, max %.3f ms; %d readings)", median,
                          bench::Percentile(samples, 0.99), bench::Percentile(samples, 1.0), readings)
            : bench::Text("a reading did not arrive (exit %d)", status.code);
  bench::PrintRow("livelog line feed in to file line out", bench::Text("median < %.0f ms", kTargetMedianMilliseconds),
                  measured, "-", bench::VerdictOf(met));
  return met ? 0 : 1;
}
