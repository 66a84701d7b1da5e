// livelog.exe of the Windows build, collecting under Wine and receiving nothing, must not use the
// processor either. The dialogue is typed at Wine's console, COM2 (the link the Wine prefix maps
// it to) points at a line that stays silent for 5 seconds, and the processor time the program's
// process used in those seconds is read from the scheduler's account of it (/proc/PID/task/*/schedstat).
// That process is the session's own: the shell becomes Wine's loader, and the loader the
// program. Beside it, as information, the same for the console host Wine starts for the program
// (conhost.exe, which reads the terminal; it is in the program's process group) and for the
// prefix's Wine server, which every Windows call of the program goes through. A key then ends
// the collection, which also shows that the wait still answered.
//
// Needs Wine's server and services running for the prefix (tests/wine/wine-session start).
// Target: under 10 ms of processor time for the program itself in the 5 seconds.
//
// Usage: wine_idle_bench [SECONDS]   (default 5)
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_row.h"
#include "bench/support/raw_pty.h"
#include "tests/support/scratch_folder.h"
#include "tests/wine/wine_console.h"

namespace {

constexpr double kLimitMilliseconds = 10.0;

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::string line;
  std::getline(file, line);
  return line;
}

// Processor time so far of all the process's threads (a Windows program under Wine has several),
// in milliseconds, from the scheduler's account; negative when the process is not there.
double CpuMilliseconds(pid_t pid) {
  std::error_code missing;
  double nanoseconds = 0;
  bool seen = false;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", missing)) {
    std::ifstream account(thread.path() / "schedstat");
    double used = 0;
    if (account >> used) {
      nanoseconds += used;
      seen = true;
    }
  }
  return seen ? nanoseconds / 1e6 : -1.0;
}

// "pid (name) state ppid pgrp ...": the group follows the name, which may hold blanks.
pid_t ProcessGroup(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  char state = 0;
  int parent = 0;
  int group = -1;
  return std::sscanf(stat.c_str() + name_end + 1, " %c %d %d", &state, &parent, &group) == 3 ? group : -1;
}

// The Wine processes that work for the program: its console host, and the prefix's server (the
// one whose working folder is named after the prefix's device and inode, as Wine names it).
struct Helpers {
  pid_t console_host = -1;
  pid_t server = -1;
};

Helpers FindHelpers(pid_t program, const std::string& prefix) {
  Helpers found;
  struct stat folder {};
  if (::stat(prefix.c_str(), &folder) != 0) return found;
  char server_folder[64];
  std::snprintf(server_folder, sizeof server_folder, "/server-%llx-%llx", static_cast<unsigned long long>(folder.st_dev),
                static_cast<unsigned long long>(folder.st_ino));
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::atoi(name.c_str()));
    const std::string command = ProcFile(pid, "comm");
    if (command == "conhost.exe" && ProcessGroup(pid) == program) found.console_host = pid;
    if (command.rfind("wineserver", 0) == 0 &&
        std::filesystem::read_symlink(entry.path() / "cwd", ignored).string().ends_with(server_folder)) {
      found.server = pid;
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const std::string figure = bench::Text("livelog.exe under Wine CPU while waiting %d s for data", seconds);
  const std::string target = bench::Text("< %.0f ms", kLimitMilliseconds);
  const wine::WineSetup setup{WINDOWS_BUILD, WINE_PATH};
  const auto fail = [&](const std::string& why) {
    bench::PrintRow(figure, target, why, "-", bench::Verdict::kFail);
    return 1;
  };

  testing_support::ScratchFolder folder;
  bench::RawPty silent_line;
  const std::string com2 = setup.windows_build + "/com2";
  std::filesystem::remove(com2);
  std::filesystem::create_symlink(silent_line.device_path(), com2);
  testing_support::PtySession livelog(wine::WineProgram(setup, setup.Program("livelog"), folder.path()));
  if (!wine::AnswerQuestions(livelog, {{"Input Filename: ", "idle.txt"}, {"# readings: ", "0"}, {"(y/n)", "n"}}) ||
      !wine::WaitForText(livelog, "abort collection")) {
    return fail("the dialogue did not come to the collection");
  }
  if (ProcFile(livelog.pid(), "comm") != "livelog.exe") return fail("livelog.exe's process is not the session's");

  // The port is opened right after the last line of the dialogue; give it time to settle.
  const timespec settle{0, 500'000'000};
  nanosleep(&settle, nullptr);
  const Helpers helpers = FindHelpers(livelog.pid(), setup.windows_build + "/wine-prefix");
  const double program_before = CpuMilliseconds(livelog.pid());
  const double host_before = CpuMilliseconds(helpers.console_host);
  const double server_before = CpuMilliseconds(helpers.server);
  const timespec wait{seconds, 0};
  nanosleep(&wait, nullptr);
  const double program = CpuMilliseconds(livelog.pid()) - program_before;
  const double host = CpuMilliseconds(helpers.console_host) - host_before;
  const double server = CpuMilliseconds(helpers.server) - server_before;

  livelog.Send("q");
  const testing_support::ExitStatus status = livelog.WaitForExit(std::chrono::seconds(30));
  std::filesystem::remove(com2);
  if (!status.exited || status.code != 0) {
    return fail(bench::Text("the key did not end the collection (exit %d)", status.code));
  }
  const auto shown = [](pid_t pid, double used) {
    return pid < 0 ? std::string("not found") : bench::Text("%.2f ms", used);
  };
  const bool met = program < kLimitMilliseconds;
  bench::PrintRow(figure, target,
                  bench::Text("%.2f ms (console host %s, Wine server %s)", program,
                              shown(helpers.console_host, host).c_str(), shown(helpers.server, server).c_str()),
                  "-", bench::VerdictOf(met));
  return met ? 0 : 1;
}
