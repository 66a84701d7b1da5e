/*
 * Runs one program in a child process with its own session and working folder, input from a file
 * or /dev/null and output discarded. It then adds the wall time, CPU time and peak resident size
 * reported by wait4 to a running total.
 */
#include "bench/support/detached_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace bench {

bool RunDetached(const std::vector<std::string>& words, const std::string& folder, const char* input,
                 RunFigures& total) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // The clock starts before fork, so fork and exec count in the wall time.
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    // Exit status 126 or 127 from the child makes the run count as failed.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open(input != nullptr ? input : "/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  total.wall_ms += std::chrono::duration<double, std::milli>(end - start).count();
  // Seconds and microseconds are summed apart and then scaled: 1 s user, 0 s system, 250000 µs and
  // 500000 µs give 1000 + 750 = 1750 ms.
  total.cpu_ms += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  // The peak is the largest ru_maxrss of all runs, not their sum.
  if (usage.ru_maxrss > total.peak_kb) total.peak_kb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
