// livelog unattended for a long run: 1,000,000 readings sent flat out, the device pulled out and
// plugged in again 20 times, livelog with no terminal and standard input /dev/null
// (--reconnect, count 0), ended by SIGTERM. Every reading must be in the file once and in order;
// the resident memory stays small and flat; the wait for the device uses no processor time.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench_row.h"
#include "bench/support/logger_process.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr long kReadings = 1'000'000;
constexpr long kDistinct = 100'000;  // 0.0 to 9999.9: a lost or doubled line shifts every later one
constexpr int kCycles = 20;

std::string ValueOf(long index) {
  const long tenths = index % kDistinct;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

long ProcStatusKb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return -1;
}

// User and system time so far, in milliseconds.
double CpuMilliseconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(text[i]);
    }
  }
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
  if (fields.size() < 13) return 0;
  return (std::stod(fields[11]) + std::stod(fields[12])) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

int main() {
  testing_support::ScratchFolder folder;
  std::string values;
  for (long i = 0; i < kDistinct; ++i) values += "  " + ValueOf(i) + "\r\n";
  const std::string source = folder.Write("source.txt", values);
  const std::string link = folder.File("link");
  // Each plug-in carries a 21st of the stream; the last stays in to the end.
  const long bytes_per_plugin = static_cast<long>(values.size()) * (kReadings / kDistinct) / (kCycles + 1);
  bench::LoggerProcess logger(LOGGERSIM_PATH, {"--replay", source, "--repeat", "--count", std::to_string(kReadings),
                                               "--fast", "--unplug-after", std::to_string(bytes_per_plugin),
                                               "--replug-after", "1", "--replug-times", std::to_string(kCycles),
                                               "--link", link});
  const std::string output = folder.File("r.txt");
  const pid_t livelog = ::fork();
  if (livelog == 0) {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(LIVELOG_PATH, LIVELOG_PATH, "-o", output.c_str(), "-n", "0", "-C", "--reconnect", "--port", link.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Samples every 10 ms: resident memory against the file's size, and the processor time used
  // while the link is gone (the device unplugged).
  std::vector<std::pair<long, long>> rss_by_bytes;  // (bytes written, VmRSS kB)
  const long expected_bytes = kReadings * 8;
  double unplugged_cpu = 0, unplugged_ms = 0;
  bool unplugged = false;
  double cpu_at_pull = 0;
  auto pulled_at = std::chrono::steady_clock::now();
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::minutes(10);
  long bytes = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    struct stat file {};
    bytes = ::stat(output.c_str(), &file) == 0 ? static_cast<long>(file.st_size) : 0;
    rss_by_bytes.emplace_back(bytes, ProcStatusKb(livelog, "VmRSS:"));
    const bool gone = !Exists(link);
    if (gone && !unplugged) {
      unplugged = true;
      cpu_at_pull = CpuMilliseconds(livelog);
      pulled_at = std::chrono::steady_clock::now();
    } else if (!gone && unplugged) {
      unplugged = false;
      unplugged_cpu += CpuMilliseconds(livelog) - cpu_at_pull;
      unplugged_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pulled_at).count();
    }
    if (bytes >= expected_bytes) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long peak_kb = ProcStatusKb(livelog, "VmHWM:");
  ::kill(livelog, SIGTERM);
  int status = 0;
  ::waitpid(livelog, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  // Every reading once, in order.
  std::ifstream written(output, std::ios::binary);
  long count = 0, wrong = 0;
  for (std::string line; std::getline(written, line); ++count) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.substr(first) != ValueOf(count)) ++wrong;
  }

  // Memory in the first and the last tenth of the run, by the readings written.
  long first_tenth = 0, last_tenth = 0;
  for (const auto& [at, kb] : rss_by_bytes) {
    if (kb <= 0) continue;
    if (at <= expected_bytes / 10) first_tenth = std::max(first_tenth, kb);
    if (at >= expected_bytes - expected_bytes / 10) last_tenth = std::max(last_tenth, kb);
  }
  const double cpu_per_5s = unplugged_ms > 0 ? unplugged_cpu * 5000.0 / unplugged_ms : 0;

  using bench::PrintRow;
  using bench::Text;
  using bench::Verdict;
  using bench::VerdictOf;
  const bool all_there = count == kReadings && wrong == 0;
  PrintRow("soak: readings in the file, once and in order", Text("%ld", kReadings),
           Text("%ld lines, %ld out of place (%.0f s, %d replugs)", count, wrong, seconds, kCycles), "-",
           VerdictOf(all_there));
  PrintRow("soak: peak resident memory", "< 4096 kB", Text("%ld kB", peak_kb), "-",
           VerdictOf(peak_kb > 0 && peak_kb < 4096));
  PrintRow("soak: resident memory, first / last 10% of the run", "flat",
           Text("%ld kB / %ld kB", first_tenth, last_tenth), "-",
           VerdictOf(first_tenth > 0 && last_tenth <= first_tenth + 64));
  PrintRow("soak: CPU while unplugged", "< 10 ms per 5 s",
           Text("%.1f ms per 5 s (%.1f ms in %.1f s)", cpu_per_5s, unplugged_cpu, unplugged_ms / 1000.0), "-",
           VerdictOf(unplugged_ms > 0 && cpu_per_5s < 10.0));
  PrintRow("soak: end by SIGTERM", "143", Text("%d", code), "-", VerdictOf(code == 128 + SIGTERM));
  return all_there && peak_kb < 4096 && cpu_per_5s < 10.0 && code == 128 + SIGTERM ? 0 : 1;
}
