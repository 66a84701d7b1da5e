// plotlog as a whole process, from exec to exit, against gnuplot drawing the same 600 readings
// into a PNG of the same size. Both are started the same way (fork, exec, wait) and taken in
// turns, so that the machine's load falls on both alike; nothing wraps either of them (no shell,
// no pipe), so the figures are the programs' own.
//
// Usage: plotlog_vs_gnuplot PLOTLOG [RUNS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/detached_run.h"

namespace {

std::string work_folder;

void WriteFile(const std::string& name, const std::string& bytes) {
  FILE* file = std::fopen((work_folder + "/" + name).c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // On the disk before any run is timed, so that its writing out does not fall in one.
  std::fflush(file);
  ::fsync(fileno(file));
  std::fclose(file);
}

// Runs the program with the answers file as standard input and no controlling terminal (so that
// plotlog takes its answers from there); returns the wall time in milliseconds, or -1, and adds
// the CPU time the program used to cpu_ms.
double TimedRun(const std::vector<std::string>& words, const char* answers, double& cpu_ms) {
  bench::RunFigures figures;
  const bool ok = bench::RunDetached(words, work_folder, answers, figures);
  cpu_ms += figures.cpu_ms;
  return ok ? figures.wall_ms : -1;
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n == 0 ? 0.0 : n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PLOTLOG [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string plotlog = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
  char pattern[] = "/tmp/plotlog-vs-gnuplotXXXXXX";
  work_folder = ::mkdtemp(pattern);

  // Ten hours of readings, one a minute, in the reading file's own form.
  std::string readings;
  char line[32];
  for (int k = 0; k < 600; ++k) {
    std::snprintf(line, sizeof line, "%6.1f\r\n", 18 + 7 * std::sin(k * 0.0105) + 0.4 * std::sin(k * 1.7));
    readings += line;
  }
  WriteFile("r600.txt", readings);
  WriteFile("answers.txt", "r600.txt\ny\n1\n");

  const std::vector<std::string> plot = {plotlog, "--display", "none", "--png", "plotlog.png"};
  const std::vector<std::string> gnuplot = {
      "gnuplot", "-e",
      "set terminal png size 640,480; set output 'gnuplot.png'; plot 'r600.txt' using 0:1 with lines notitle"};
  const std::string answers = work_folder + "/answers.txt";

  // One run each before timing: the files are in the cache and both programs have worked once.
  double unused = 0;
  if (TimedRun(gnuplot, nullptr, unused) < 0) {
    std::fprintf(stderr, "gnuplot did not run (Debian package gnuplot-nox)\n");
    return 3;
  }
  if (TimedRun(plot, answers.c_str(), unused) < 0) {
    std::fprintf(stderr, "plotlog did not run: %s\n", plotlog.c_str());
    return 3;
  }
  double plot_total = 0;
  double gnuplot_total = 0;
  double plot_cpu = 0;
  double gnuplot_cpu = 0;
  std::vector<double> plot_walls;
  std::vector<double> gnuplot_walls;
  for (int i = 0; i < runs; ++i) {
    gnuplot_walls.push_back(TimedRun(gnuplot, nullptr, gnuplot_cpu));
    plot_walls.push_back(TimedRun(plot, answers.c_str(), plot_cpu));
    gnuplot_total += gnuplot_walls.back();
    plot_total += plot_walls.back();
  }
  std::printf("gnuplot: %.2f ms per run (%d runs), CPU %.2f ms\n", gnuplot_total / runs, runs, gnuplot_cpu / runs);
  std::printf("plotlog: %.2f ms per run (%d runs), CPU %.2f ms\n", plot_total / runs, runs, plot_cpu / runs);
  std::printf("plotlog is %.1f times as fast as gnuplot (CPU: %.1f times as little)\n", gnuplot_total / plot_total,
              gnuplot_cpu / (plot_cpu > 0 ? plot_cpu : 1e-3));
  // The middle runs beside the means: a few runs that waited for a processor on a busy machine
  // move a mean far more than a median.
  const double plot_median = Median(plot_walls);
  const double gnuplot_median = Median(gnuplot_walls);
  std::printf("medians: plotlog %.2f ms, gnuplot %.2f ms: %.1f times as fast\n", plot_median, gnuplot_median,
              gnuplot_median / plot_median);
  std::system(("rm -rf '" + work_folder + "'").c_str());
  return 0;
}
