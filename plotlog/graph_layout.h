// The graph of a reading file: a frame, a time axis with ticks and labels in minutes or seconds,
// a value axis with whole-number ticks and labels, and the readings as a line about two pixels
// thick, all in colour 15 on the 640 x 480 planar screen.
#pragma once

#include <cstdint>
#include <span>

#include "common/reading_text.h"
#include "plotlog/graph_labels.h"
#include "plotlog/planar_screen.h"
#include "plotlog/reading_table.h"

namespace plotlog {

// The plot has room for one reading per pixel column of its 600.
inline constexpr std::int16_t kMaxGraphReadings = 600;

struct GraphInput {
  // The loaded readings in file order: readings[k - 1] is reading k. Its size is the reading
  // count, 1 to kMaxGraphReadings.
  std::span<const Reading> readings;
  Reading low_reading = 0.0;
  Reading high_reading = 0.0;
  // Time between two readings as typed; the time labels are multiples of it.
  std::int32_t reading_interval = 0;
  bool interval_in_minutes = false;
};

// The graph's view of a loaded table. A count outside 1 to 600 gives an input that
// GraphArithmeticFits refuses.
GraphInput GraphInputOf(const ReadingTable& table, const GraphQuestions& questions);

// The values the layout is computed from, each once per graph.
struct GraphLayout {
  double value_span = 1.0;              // degrees the plot height stands for
  double vertical_scale = 424.0;        // pixels per degree
  std::int16_t horizontal_step = 600;   // pixels between neighbouring readings
  std::int16_t time_tick_spacing = 1;   // readings between labelled time ticks
  std::int32_t value_tick_spacing = 1;  // degrees between labelled value ticks
};

// The range of the readings plus a fifth, at least 1.0.
double ValueSpan(Reading low_reading, Reading high_reading);
// 424 pixels of plot height over the span.
double VerticalScale(double value_span);
std::int16_t HorizontalStep(std::int16_t reading_count);
std::int16_t TimeTickSpacing(std::int16_t reading_count);
// Kept in 32 bits: a span of millions of degrees gives a spacing beyond 16 bits.
std::int32_t ValueTickSpacing(double value_span);

GraphLayout ComputeGraphLayout(const GraphInput& input);

// Whole numbers from reals: nearest, halves away from zero. Out-of-range values saturate; the
// layout never meets them once GraphArithmeticFits has passed.
std::int32_t RoundToInt32(double value);

// True when DrawGraph can draw these readings: 1 to 600 of them, and every real and rounded
// value of the layout finite and within 32 bits (no NaN, no range whose fifth overflows, no
// reading or label beyond the 32-bit range). Call it before leaving text mode, and refuse the
// file when it is false; DrawGraph draws nothing for such input.
bool GraphArithmeticFits(const GraphInput& input);

// Draws the whole graph onto a cleared screen and records every text written in `labels`
// (cleared first). Strictly in this order: frame, time ticks each with its label, the
// time-unit label, value ticks each with its label, the data line. Allocates nothing.
void DrawGraph(const GraphInput& input, PlanarScreen& screen, GraphLabels& labels);

}  // namespace plotlog
