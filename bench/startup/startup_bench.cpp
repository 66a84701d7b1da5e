// How long each program takes from its start to its first prompt: the whole process (loading,
// start-up, clearing the screen, banner) run in a pseudo-terminal of its own until
// "Input Filename: " has arrived there. The terminal answers plotlog's question about its
// graphics at once, as a terminal without graphics does (plotlog asks before its banner); there
// is no desktop. Each program is started 20 times; the median is given, and the fastest.
//
// Target: the prompt within 100 ms, the time under which a response feels immediate.
//
// Usage: startup_bench [RUNS]   (default 20)
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_row.h"
#include "bench/support/program_in_pty.h"
#include "bench/support/raw_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMilliseconds = 100.0;

// What a terminal with no graphics answers to "primary device attributes": a VT220 that offers
// no sixel. It is the last of plotlog's questions, so plotlog waits for nothing more.
constexpr char kDeviceAttributes[] = "\x1b[?62;22c";

struct Program {
  const char* name;
  const char* path;
  bool asks_terminal;
  bool uses_port;  // looks at its serial device before the first question
};

// Milliseconds to the first prompt; negative when it did not come.
double TimeToPrompt(const Program& program, const std::string& folder, const std::string& port) {
  const Clock::time_point start = Clock::now();
  std::vector<std::string> arguments;
  if (program.uses_port) arguments = {"--port", port};
  testing_support::PtySession session(bench::ProgramInPty(program.path, folder, arguments));
  if (program.asks_terminal) {
    if (!session.WaitFor("\x1b[c", std::chrono::seconds(5))) return -1;
    session.Send(kDeviceAttributes);
  }
  if (!session.WaitFor("Input Filename: ", std::chrono::seconds(5))) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  const testing_support::ScratchFolder folder;
  // A device that exists, so that the check of the port before the first question is timed too.
  const bench::RawPty line;
  const Program programs[] = {
      {"livelog", LIVELOG_PATH, false, true},
      {"dumplog", DUMPLOG_PATH, false, true},
      {"plotlog", PLOTLOG_PATH, true, false},
  };
  bool all_met = true;
  for (const Program& program : programs) {
    std::vector<double> times;
    bool prompted = true;
    for (int run = 0; run < runs && prompted; ++run) {
      const double time = TimeToPrompt(program, folder.path(), line.device_path());
      prompted = time >= 0;
      times.push_back(time);
    }
    const double median = bench::Percentile(times, 0.5);
    const bool met = prompted && median < kTargetMilliseconds;
    all_met = all_met && met;
    bench::PrintRow(bench::Text("%s start-up to first prompt", program.name),
                    bench::Text("< %.0f ms", kTargetMilliseconds),
                    prompted ? bench::Text("median %.1f ms (fastest %.1f ms; %d runs)", median,
                                           bench::Percentile(times, 0.0), runs)
                             : std::string("no prompt within 5 s"),
                    "-", bench::VerdictOf(met));
  }
  return all_met ? 0 : 1;
}
