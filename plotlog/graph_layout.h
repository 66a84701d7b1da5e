// The graph of a reading file: a frame, a time axis with ticks and labels in minutes or seconds,
// a value axis with whole-number ticks and labels, and the readings as a line about two pixels
// thick, all in colour 15 on the 640 x 480 planar screen.
//
// Two styles share everything but the value axis and the lines that are not readings. The true
// value axis puts each value tick on the row where a reading of its value is drawn, and its
// label in the text cell that holds that row. The classic style keeps the classic DOS picture:
// ticks on whole multiples of the rounded scale, labels by the rounded lowest reading on rows
// found by dividing by 17, so that a label can stand a degree or more from where its value is.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/reading_text.h"
#include "plotlog/graph_labels.h"
#include "plotlog/planar_drawing.h"
#include "plotlog/planar_screen.h"
#include "plotlog/reading_table.h"

namespace plotlog {

// The plot has room for one reading per pixel column of its 600.
inline constexpr std::int16_t kMaxGraphReadings = 600;

struct GraphInput {
  // The loaded readings in file order: readings[k - 1] is reading k. Its size is the reading
  // count, 1 to kMaxGraphReadings.
  std::span<const Reading> readings;
  // bad[k - 1] is true when line k is not a reading. Empty when every line is one. The true
  // value axis leaves such lines out of the data line; the classic style draws their 0.
  std::span<const bool> bad;
  GraphStyle style = GraphStyle::kTrueValueAxis;
  Reading low_reading = 0.0;
  Reading high_reading = 0.0;
  // Time between two readings as typed; the time labels are multiples of it.
  std::int32_t reading_interval = 0;
  bool interval_in_minutes = false;
};

// The graph's view of a loaded table. A count outside 1 to 600 gives an input that
// GraphArithmeticFits refuses.
GraphInput GraphInputOf(const ReadingTable& table, const GraphQuestions& questions, GraphStyle style);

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

// True when DrawGraph can draw these readings: 1 to 600 lines, at least one of them a reading
// (true value axis), and every real and rounded value of the layout finite and within 32 bits
// (no NaN, no range whose fifth overflows, no reading or label beyond the 32-bit range). The
// true value axis also needs every value label whole in its 7 characters, so that none is cut
// into another number. Call it before leaving text mode, and refuse the file when it is false;
// DrawGraph draws nothing for such input.
bool GraphArithmeticFits(const GraphInput& input);

// The row where a reading is drawn (the data line's upper stroke): the time axis's row less the
// reading's height above the lowest reading, rounded. Value ticks of the true axis use it too.
std::int32_t ReadingRow(Reading reading, Reading low_reading, double vertical_scale);

// The text row whose 16 pixel rows hold the given pixel row: where the true value axis puts the
// label of a tick on that row.
int LabelRowOf(int pixel_row);

// Draws the whole graph onto a cleared screen and records every text written in `labels`
// (cleared first). Strictly in this order: frame, time ticks each with its label, the
// time-unit label, value ticks each with its label, the data line. Allocates nothing.
// With the true value axis, a reading whose neighbours are both lines that are not readings (or
// a line that is not a reading and the end of the file) has no segment to stand on: it is drawn
// as a dot of 3 x 3 pixels, so that it is not lost.
void DrawGraph(const GraphInput& input, PlanarScreen& screen, GraphLabels& labels);

// The pieces of the picture that the graph of a long file draws the same way.
void DrawFrame(PlanarScreen& screen);
// A time tick down from the time axis at x, and its label (unless empty) in the text cell under
// it.
void DrawTimeTick(PlanarScreen& screen, GraphLabels& labels, std::int16_t x, const LabelText& label);
// The name of the time labels' unit, under them.
void WriteTimeUnit(PlanarScreen& screen, GraphLabels& labels, std::string_view unit);
// The value ticks and labels of the input's style, for the range in the input.
void DrawValueAxis(const GraphInput& input, const GraphLayout& layout, PlanarScreen& screen, GraphLabels& labels);
// The data line's pen, about two pixels wide: the stroke, a copy one pixel to its left and one
// a pixel lower.
void DrawDataStroke(PlanarScreen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

}  // namespace plotlog
