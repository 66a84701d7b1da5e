// plotlog drawing a long file (1,000,000 readings) as a whole process, from exec to exit,
// against gnuplot drawing the same file with lines into a PNG of the same size; the peak memory
// of each beside its time. Both are started the same way (fork, exec, wait4) and taken in turns.
// Then plotlog alone, once, on 10,000,000 readings (80 MB), which it must draw without holding
// them: its peak memory against the 16 MB it may use.
//
// Usage: plotlog_long_vs_gnuplot PLOTLOG [RUNS]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/detached_run.h"

namespace {

constexpr int kReadings = 1000000;
constexpr int kManyReadings = 10000000;
constexpr long kManyReadingsPeakKb = 16 * 1024;

using bench::RunFigures;

void WriteReadings(const std::string& path, int count) {
  FILE* file = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < count; ++k) {
    std::fprintf(file, "%6.1f\r\n", 18 + 7 * std::sin(k * 0.0105) + 0.4 * std::sin(k * 1.7));
  }
  // On the disk before any run is timed: the kernel writing the file out later, in the middle
  // of the runs, held up whichever program was writing its own picture then (once by a second).
  std::fflush(file);
  ::fsync(fileno(file));
  std::fclose(file);
}

// No terminal, output to /dev/null; false when the program did not end with status 0.
bool TimedRun(const std::vector<std::string>& words, const std::string& folder, RunFigures& total) {
  return bench::RunDetached(words, folder, nullptr, total);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PLOTLOG [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string plotlog = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  char pattern[] = "/tmp/plotlog-long-vs-gnuplotXXXXXX";
  const std::string folder = ::mkdtemp(pattern);

  // Almost two years of readings, one a minute, in the reading file's own form.
  WriteReadings(folder + "/r1m.txt", kReadings);

  const std::vector<std::string> plot = {plotlog, "-i", "r1m.txt", "--interval", "1m", "--display", "none", "--png", "plotlog.png"};
  const std::vector<std::string> gnuplot = {
      "gnuplot", "-e",
      "set terminal png size 640,480; set output 'gnuplot.png'; plot 'r1m.txt' using 0:1 with lines notitle"};

  RunFigures unused;
  if (!TimedRun(gnuplot, folder, unused)) {
    std::fprintf(stderr, "gnuplot did not run (Debian package gnuplot-nox)\n");
    return 3;
  }
  if (!TimedRun(plot, folder, unused)) {
    std::fprintf(stderr, "plotlog did not run: %s\n", plotlog.c_str());
    return 3;
  }
  RunFigures plot_total;
  RunFigures gnuplot_total;
  for (int i = 0; i < runs; ++i) {
    TimedRun(gnuplot, folder, gnuplot_total);
    TimedRun(plot, folder, plot_total);
  }
  std::printf("gnuplot: %.1f ms per run (%d runs), CPU %.1f ms, peak %ld KB\n", gnuplot_total.wall_ms / runs, runs,
              gnuplot_total.cpu_ms / runs, gnuplot_total.peak_kb);
  std::printf("plotlog: %.1f ms per run (%d runs), CPU %.1f ms, peak %ld KB\n", plot_total.wall_ms / runs, runs,
              plot_total.cpu_ms / runs, plot_total.peak_kb);
  std::printf("plotlog is %.1f times as fast as gnuplot\n", gnuplot_total.wall_ms / plot_total.wall_ms);

  // Twenty years of readings: the peak is the program's own room, not the file's.
  WriteReadings(folder + "/r10m.txt", kManyReadings);
  RunFigures many;
  const bool many_drawn =
      TimedRun({plotlog, "-i", "r10m.txt", "--interval", "1m", "--display", "none", "--png", "plotlog10m.png"}, folder,
               many);
  // A line of its own after the comparison, which scripts/bench reads as before.
  std::printf("plotlog 10,000,000 readings: %s, %.1f ms, CPU %.1f ms, peak %ld KB (target under %ld KB: %s)\n",
              many_drawn ? "drawn" : "NOT DRAWN", many.wall_ms, many.cpu_ms, many.peak_kb, kManyReadingsPeakKb,
              many_drawn && many.peak_kb < kManyReadingsPeakKb ? "PASS" : "FAIL");
  std::system(("rm -rf '" + folder + "'").c_str());
  return 0;
}
