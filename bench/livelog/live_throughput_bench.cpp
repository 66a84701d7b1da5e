// How many readings a second livelog turns into console and file lines when the logger sends as
// fast as the line takes them: loggersim sends 200000 curve lines with no pacing, livelog runs
// in a pseudo-terminal whose output is read as fast as it comes, and the time runs from the last
// answer of the dialogue (the port is opened right after it) to the program's exit. The file
// must hold every reading.
//
// Target: 1000 times what a logger can send at 4800 baud (about 60 lines a second), with the
// console and the file both written: 60000 lines a second.
//
// Usage: live_throughput_bench [READINGS]   (default 200000)
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/support/bench_row.h"
#include "bench/support/logger_process.h"
#include "bench/support/program_in_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr double kTargetLinesPerSecond = 60000.0;
constexpr char kFigure[] = "livelog throughput, logger sending flat out";

}  // namespace

int main(int argc, char** argv) {
  const long readings = argc > 1 ? std::atol(argv[1]) : 200000;
  const std::string count = std::to_string(readings);
  testing_support::ScratchFolder folder;
  bench::LoggerProcess logger(LOGGERSIM_PATH, {"--live", "--curve", "--count", count, "--fast"});
  testing_support::PtySession livelog(bench::ProgramInPty(LIVELOG_PATH, folder.path(), {"--port", logger.device()}));

  if (!livelog.WaitFor("Input Filename: ")) return 1;
  livelog.Send("flat_out.txt\r");
  if (!livelog.WaitFor("# readings: ")) return 1;
  livelog.Send(count + "\r");
  if (!livelog.WaitFor("(y/n)")) return 1;
  const auto start = std::chrono::steady_clock::now();
  livelog.Send("n\r");
  const testing_support::ExitStatus status = livelog.WaitForExit(std::chrono::seconds(120));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // livelog is the only child reaped so far (loggersim still runs): its processor time alone,
  // which says how fast it would go with a processor of its own on a busy machine.
  rusage used{};
  getrusage(RUSAGE_CHILDREN, &used);
  const double processor_seconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                                   static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;

  // Every reading a line of 8 bytes: the file is whole only if none was lost on the way.
  const std::size_t file_size = folder.Read("flat_out.txt").size();
  const bool whole = status.exited && status.code == 0 && file_size == static_cast<std::size_t>(readings) * 8;
  const double rate = static_cast<double>(readings) / seconds;
  const std::string measured =
      whole ? bench::Text("%.0f lines/s (%ld readings in %.2f s; livelog's CPU %.2f s)", rate, readings, seconds,
                          processor_seconds)
            : bench::Text("broken run: exit %d, file %zu of %ld bytes", status.code, file_size, readings * 8);
  bench::PrintRow(kFigure, bench::Text(">= %.0f lines/s", kTargetLinesPerSecond), measured, "-",
                  bench::VerdictOf(whole && rate >= kTargetLinesPerSecond));
  return whole && rate >= kTargetLinesPerSecond ? 0 : 1;
}
