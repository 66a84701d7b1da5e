/*
 * Times plotlog's three graph stages on the full 600-reading graph: drawing into the screen,
 * encoding the screen as PNG, and rendering it with labels as braille text. The PNG and braille
 * benchmarks draw once before timing, so only their own stage is measured. Each loop hands its
 * output to DoNotOptimize so the work isn't dropped.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plotlog/braille_picture.h"
#include "plotlog/graph_layout.h"
#include "plotlog/png_writer.h"

namespace {

// 600 readings of a day's temperature with some noise: the largest graph there is.
struct FullGraph {
  std::vector<Reading> readings;
  plotlog::GraphInput input;
  plotlog::PlanarScreen screen;
  plotlog::GraphLabels labels;

  FullGraph() {
    for (int k = 0; k < 600; ++k) {
      // Slow wave of amplitude 7 around 18 (period about 598 readings, near one cycle) plus a fast
      // 0.4 ripple as noise.
      readings.push_back(18.0 + 7.0 * std::sin(k * 0.0105) + 0.4 * std::sin(k * 1.7));
    }
    input.readings = readings;
    // Both bounds start at the first reading, so the scan finds the true extremes.
    input.low_reading = input.high_reading = readings[0];
    for (Reading r : readings) {
      if (r < input.low_reading) input.low_reading = r;
      if (r > input.high_reading) input.high_reading = r;
    }
    input.reading_interval = 60;
  }
};

void BM_DrawGraph600(benchmark::State& state) {
  auto graph = std::make_unique<FullGraph>();
  for (auto _ : state) {
    plotlog::DrawGraph(graph->input, graph->screen, graph->labels);
    benchmark::DoNotOptimize(graph->screen.plane(0).data());
  }
}
BENCHMARK(BM_DrawGraph600)->Unit(benchmark::kMicrosecond);

void BM_EncodePng600(benchmark::State& state) {
  auto graph = std::make_unique<FullGraph>();
  plotlog::DrawGraph(graph->input, graph->screen, graph->labels);
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    plotlog::EncodeScreenPng(graph->screen, png);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_EncodePng600)->Unit(benchmark::kMicrosecond);

void BM_RenderBraille600(benchmark::State& state) {
  auto graph = std::make_unique<FullGraph>();
  plotlog::DrawGraph(graph->input, graph->screen, graph->labels);
  std::string bytes;
  for (auto _ : state) {
    plotlog::RenderBraille(graph->screen, graph->labels, {200, 60, 0, 0}, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_RenderBraille600)->Unit(benchmark::kMicrosecond);

}  // namespace
