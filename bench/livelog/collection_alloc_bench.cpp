// Nothing is allocated in livelog's collection loop. A copy of livelog built with an allocation
// counter (counting_malloc.cpp: every malloc, calloc, realloc and aligned form, operator new
// included) is driven through its dialogue; once the first reading is on the console the count
// is read, then 5000 more readings are sent in batches, each batch awaited on the console, and
// the count is read again. The difference, divided by the readings, is the allocations per
// reading. What the start-up and the dialogue allocate is shown beside it.
//
// Target: 0 allocations per reading.
//
// Usage: collection_alloc_bench [READINGS]   (default 5000)
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/livelog/livelog_session.h"
#include "bench/support/bench_row.h"
#include "bench/support/program_in_pty.h"
#include "bench/support/raw_pty.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr int kBatch = 100;  // 600 bytes: never more than the line's input queue holds

// The page the counted program counts in; inherited by it (no close-on-exec).
class SharedCounter {
 public:
  SharedCounter() {
    descriptor_ = memfd_create("allocation-counter", 0);
    if (descriptor_ < 0 || ftruncate(descriptor_, sizeof(std::uint64_t)) != 0) std::abort();
    void* page = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
    if (page == MAP_FAILED) std::abort();
    count_ = static_cast<std::uint64_t*>(page);
  }
  std::string Environment() const { return "TEMPLOGGER_ALLOCATION_COUNTER_FD=" + std::to_string(descriptor_); }
  std::uint64_t Read() const { return std::atomic_ref<std::uint64_t>(*count_).load(); }

 private:
  int descriptor_ = -1;
  std::uint64_t* count_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const int readings = argc > 1 ? std::max(kBatch, std::atoi(argv[1]) / kBatch * kBatch) : 5000;
  testing_support::ScratchFolder folder;
  bench::RawPty logger_line;
  SharedCounter counter;
  testing_support::PtySession::Options options =
      bench::ProgramInPty(LIVELOG_COUNTED_PATH, folder.path(), {"--port", logger_line.device_path()});
  options.environment.push_back(counter.Environment());
  testing_support::PtySession livelog(options);
  if (!bench::AnswerLivelogDialogue(livelog, "counted.txt", "0")) return 1;

  std::size_t console_from = 0;
  logger_line.Write("20.0\r\n");
  bool lost = !bench::WaitForReadingLine(livelog, 1, console_from);
  const std::uint64_t before = counter.Read();
  std::string batch;
  for (int k = 0; k < kBatch; ++k) batch += k % 2 == 0 ? "21.5\r\n" : "-3.25\n";
  for (int sent = 0; sent < readings && !lost; sent += kBatch) {
    logger_line.Write(batch);
    lost = !bench::WaitForReadingLine(livelog, 1 + sent + kBatch, console_from);
  }
  const std::uint64_t after = counter.Read();
  livelog.Send("q");
  const testing_support::ExitStatus status = livelog.WaitForExit();
  const bool ended = !lost && status.exited && status.code == 0;

  const double per_reading = static_cast<double>(after - before) / readings;
  const bool met = ended && after == before;
  const std::string measured =
      ended ? bench::Text("%.4g per reading (%llu in %d readings; %llu before the first)", per_reading,
                          static_cast<unsigned long long>(after - before), readings,
                          static_cast<unsigned long long>(before))
            : bench::Text("the readings did not all arrive (exit %d)", status.code);
  bench::PrintRow("livelog heap allocations in the collection loop", "0 per reading", measured, "-",
                  bench::VerdictOf(met));
  return met ? 0 : 1;
}
