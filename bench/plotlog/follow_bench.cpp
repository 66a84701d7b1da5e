// plotlog --follow at rest and at work: the processor time it uses while the file stays as it is
// for 5 s, and how long an appended line takes to reach the screen. plotlog runs in a
// pseudo-terminal with the symbol view, whose labels are text: the appended reading is far
// above the rest, so its new value label ("80") shows that the picture was drawn again.
//
// Usage: plotlog_follow_bench PLOTLOG [IDLE_SECONDS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the program writes until `text` appears after `from` or the time is up.
bool ReadUntil(int terminal, std::string& output, std::size_t from, const std::string& text, Clock::time_point until) {
  char buffer[65536];
  while (output.find(text, from) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{terminal, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// The processor time the process has used so far, from /proc (user and system, in ticks).
double CpuMilliseconds(pid_t child) {
  std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PLOTLOG [IDLE_SECONDS]\n", argv[0]);
    return 2;
  }
  const int idle_seconds = argc > 2 ? std::atoi(argv[2]) : 5;
  char pattern[] = "/tmp/plotlog-follow-benchXXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  const std::string readings = folder + "/live.txt";
  {
    std::ofstream file(readings, std::ios::binary);
    for (int k = 0; k < 2000; ++k) file << (k % 2 == 0 ? "  21.0\r\n" : "  22.0\r\n");
  }
  int terminal = -1;
  winsize size{25, 80, 0, 0};
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    ::execl(argv[1], argv[1], "--follow", "--display", "text", "-i", readings.c_str(), "--interval", "1m",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string output;
  int code = 0;
  if (!ReadUntil(terminal, output, 0, "hours", Clock::now() + std::chrono::seconds(10))) {
    std::fprintf(stderr, "plotlog did not show the graph\n");
    code = 3;
  } else {
    // At rest: the file does not change. Whatever the program writes meanwhile is read away.
    const double before = CpuMilliseconds(child);
    ReadUntil(terminal, output, output.size(), "\x01never", Clock::now() + std::chrono::seconds(idle_seconds));
    const double idle_cpu = CpuMilliseconds(child) - before;
    // At work: one line appended, the time until the new picture is on the terminal.
    const std::size_t mark = output.size();
    const auto appended = Clock::now();
    std::ofstream(readings, std::ios::binary | std::ios::app) << "  95.0\r\n";
    const bool shown = ReadUntil(terminal, output, mark, "80", Clock::now() + std::chrono::seconds(5));
    const double latency_ms = std::chrono::duration<double, std::milli>(Clock::now() - appended).count();
    std::printf("idle: %.1f ms of processor time in %d s\n", idle_cpu, idle_seconds);
    if (shown) {
      std::printf("append to screen: %.1f ms\n", latency_ms);
    } else {
      std::printf("append to screen: not shown within 5 s\n");
      code = 1;
    }
  }
  ::write(terminal, "q", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::system(("rm -rf '" + folder + "'").c_str());
  return code;
}
