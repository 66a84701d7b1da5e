#include "plotlog/long_graph.h"

#include <array>
#include <span>
#include <string_view>

#include "plotlog/graph_layout.h"
#include "plotlog/planar_drawing.h"
#include "plotlog/plot_columns.h"

namespace plotlog {
namespace {

using detail::Wrap16;

// The short graph's value axis serves the envelope: a graph of just the lowest and the highest
// reading has the same span, scale, ticks and labels. `ends` must outlive the input.
GraphInput ValueAxisInput(const ColumnEnvelope& envelope, const std::array<Reading, 2>& ends) {
  GraphInput input;
  input.readings = ends;
  input.style = GraphStyle::kTrueValueAxis;
  input.low_reading = envelope.low();
  input.high_reading = envelope.high();
  return input;
}

struct ColumnRows {
  std::int16_t top = 0;     // the highest reading's row
  std::int16_t bottom = 0;  // the lowest reading's row
};

// Every reading lies within the range, so its row lies on the plot and fits 16 bits.
ColumnRows RowsOf(const EnvelopeColumn& column, Reading low_reading, double vertical_scale) {
  return {static_cast<std::int16_t>(ReadingRow(column.high, low_reading, vertical_scale)),
          static_cast<std::int16_t>(ReadingRow(column.low, low_reading, vertical_scale))};
}

// The ticks of either time axis (counted by the interval, or clock times), and its unit's name.
template <typename Axis>
void DrawAxisTicks(const Axis& axis, std::string_view unit_name, PlanarScreen& screen, GraphLabels& labels) {
  LabelText label_text;
  for (std::size_t i = 0; i < axis.tick_count; ++i) {
    label_text.Set(axis.ticks[i].label());
    DrawTimeTick(screen, labels, axis.ticks[i].x, label_text);
  }
  WriteTimeUnit(screen, labels, unit_name);
}

// A column alone between gaps: three pixels wide and a pixel longer at both ends.
void DrawLoneColumn(PlanarScreen& screen, std::int16_t x, ColumnRows rows) {
  for (int dx = -1; dx <= 1; ++dx) {
    DrawLine(screen, Wrap16(x + dx), Wrap16(rows.top - 1), Wrap16(x + dx), Wrap16(rows.bottom + 1), kGraphColour);
  }
}

// Neighbouring strokes that share a row already touch; otherwise a stroke from the near end of
// one to the near end of the other bridges the rows between, which the readings passed through.
void JoinColumns(PlanarScreen& screen, std::int16_t x, ColumnRows here, std::int16_t next_x, ColumnRows next) {
  if (next.bottom < here.top) {
    DrawDataStroke(screen, x, here.top, next_x, next.bottom);
  } else if (next.top > here.bottom) {
    DrawDataStroke(screen, x, here.bottom, next_x, next.top);
  } else if (next_x > x + 1) {
    DrawDataStroke(screen, x, here.top, next_x, next.top);
  }
}

// The column the data line goes on to from column c, or -1. Counted by readings, an empty
// column is a stretch of lines that are not readings and the line stops there; placed by clock
// time, it is only time between readings, and the line crosses it unless a disconnect cut it.
int NextJoined(const ColumnEnvelope& envelope, int c, bool by_clock) {
  int next = c + 1;
  if (by_clock) {
    while (next < ColumnEnvelope::kColumns && !envelope.column(next).has_reading) ++next;
  }
  if (next >= ColumnEnvelope::kColumns) return -1;
  const EnvelopeColumn& column = envelope.column(next);
  return column.has_reading && !column.cut_before ? next : -1;
}

void DrawEnvelope(const ColumnEnvelope& envelope, double vertical_scale, bool by_clock, PlanarScreen& screen) {
  const Reading low_reading = envelope.low();
  bool joined_left = false;
  for (int c = 0; c < ColumnEnvelope::kColumns; ++c) {
    const EnvelopeColumn& column = envelope.column(c);
    if (!column.has_reading) continue;
    const auto x = static_cast<std::int16_t>(kPlotLeft + c);
    const ColumnRows rows = RowsOf(column, low_reading, vertical_scale);
    const int next = NextJoined(envelope, c, by_clock);
    const bool joined_right = next >= 0;
    const bool lone = !joined_left && !joined_right;
    joined_left = joined_right;
    if (lone) {
      DrawLoneColumn(screen, x, rows);
      continue;
    }
    DrawDataStroke(screen, x, rows.top, x, rows.bottom);
    if (joined_right) {
      JoinColumns(screen, x, rows, static_cast<std::int16_t>(kPlotLeft + next),
                  RowsOf(envelope.column(next), low_reading, vertical_scale));
    }
  }
}

}  // namespace

bool LongGraphFits(const LongGraphInput& input) {
  if (input.envelope == nullptr) return false;
  const ColumnEnvelope& envelope = *input.envelope;
  if (!envelope.Complete() || !envelope.HasReading() || !envelope.AllFinite()) return false;
  const std::array<Reading, 2> ends{envelope.low(), envelope.high()};
  return GraphArithmeticFits(ValueAxisInput(envelope, ends));
}

TimeAxisInput TimeAxisInputOf(const LongGraphInput& input) {
  TimeAxisInput time;
  time.reading_count = input.envelope != nullptr ? input.envelope->line_count() : 0;
  time.reading_interval = input.questions.reading_interval;
  time.interval_in_minutes = input.questions.interval_in_minutes;
  time.first_line = input.first_line;
  return time;
}

void DrawLongGraph(const LongGraphInput& input, PlanarScreen& screen, GraphLabels& labels) {
  screen.Clear();
  labels.Clear();
  if (!LongGraphFits(input)) return;
  const ColumnEnvelope& envelope = *input.envelope;
  const std::array<Reading, 2> ends{envelope.low(), envelope.high()};
  const GraphInput value_input = ValueAxisInput(envelope, ends);
  const GraphLayout layout = ComputeGraphLayout(value_input);
  DrawFrame(screen);
  if (input.clock != nullptr) {
    const ClockAxis axis = LayOutClockAxis(*input.clock);
    DrawAxisTicks(axis, ClockUnitName(axis.unit), screen, labels);
  } else {
    const TimeAxis axis = LayOutTimeAxis(TimeAxisInputOf(input));
    DrawAxisTicks(axis, TimeUnitName(axis.unit), screen, labels);
  }
  DrawValueAxis(value_input, layout, screen, labels);
  DrawEnvelope(envelope, layout.vertical_scale, input.clock != nullptr, screen);
}

}  // namespace plotlog
