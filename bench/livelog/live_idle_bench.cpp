// A collecting livelog that receives nothing must not use the processor: the dialogue is
// answered, the logger's line stays silent for 5 seconds, and the processor time the program
// used in those seconds is read from the scheduler's account of it (/proc/PID/schedstat, in
// nanoseconds). A key then ends the collection, which also shows that the wait still answered.
// The program's whole run, start-up and dialogue included, is given beside it from getrusage.
//
// Target: under 10 ms of processor time in the 5 seconds.
//
// Usage: live_idle_bench [SECONDS]   (default 5)
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/livelog/livelog_session.h"
#include "bench/support/bench_row.h"
#include "bench/support/program_in_pty.h"
#include "bench/support/raw_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr double kLimitMilliseconds = 10.0;

// Processor time the process has used so far, in milliseconds; negative when not to be had.
double ScheduledMilliseconds(pid_t pid) {
  std::ifstream account("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = -1e6;
  account >> nanoseconds;
  return nanoseconds / 1e6;
}

double Milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  testing_support::ScratchFolder folder;
  bench::RawPty silent_line;
  testing_support::PtySession livelog(
      bench::ProgramInPty(LIVELOG_PATH, folder.path(), {"--port", silent_line.device_path()}));
  if (!bench::AnswerLivelogDialogue(livelog, "idle.txt", "0")) return 1;

  // The port is opened right after the last line of the dialogue; give it time to settle.
  const timespec settle{0, 200'000'000};
  nanosleep(&settle, nullptr);
  const double before = ScheduledMilliseconds(livelog.pid());
  const timespec wait{seconds, 0};
  nanosleep(&wait, nullptr);
  const double after = ScheduledMilliseconds(livelog.pid());

  livelog.Send("q");
  const testing_support::ExitStatus status = livelog.WaitForExit();
  rusage whole{};
  getrusage(RUSAGE_CHILDREN, &whole);
  const double whole_run = Milliseconds(whole.ru_utime) + Milliseconds(whole.ru_stime);

  const bool ended = status.exited && status.code == 0;
  // Without the scheduler's account the whole run stands in: an upper bound.
  const double used = before >= 0 && after >= 0 ? after - before : whole_run;
  const bool met = ended && used < kLimitMilliseconds;
  const std::string measured =
      ended ? bench::Text("%.2f ms (whole run incl. start-up %.1f ms)", used, whole_run)
            : bench::Text("the key did not end the collection (exit %d)", status.code);
  bench::PrintRow(bench::Text("livelog CPU while waiting %d s for data", seconds),
                  bench::Text("< %.0f ms", kLimitMilliseconds), measured, "-", bench::VerdictOf(met));
  return met ? 0 : 1;
}
